#pragma once
// One writer per recipient list at a time, across processes: a mailing run
// holds the list from before it reads the list's journal until the journal
// is gone (or the run has ended), the list builder while it replaces the
// list, the recipient list editor while it saves over it. The lock is
// platform::FileLock on "<list>.lock" beside the list; whoever is refused
// reads who holds it and says so.
#include "platform/file_lock.h"

#include <QDateTime>
#include <QString>

namespace mailing {

QString listLockPath(const QString& listPath);

// Who holds a list, as the holder wrote it into the lock file.
struct ListHolder {
    QString user;
    QString host;
    qint64 pid = 0;
    QDateTime since;
};

// What was not done because another holds the list.
enum class ListUse { Mailing, Building, Saving };

// "The mailing was not started: the recipient list X is in use by user on
// host (process 123, since ...)." in the language (0 German, else English).
QString listInUseText(ListUse use, const QString& listPath, const ListHolder& holder, int language);

class ListLock {
public:
    // Tries to take the list for this process. Throws FileError when the
    // lock file cannot be created or locked.
    explicit ListLock(const QString& listPath);
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

    bool held() const { return m_lock.isLocked(); }
    // Who holds the list when this object was refused.
    const ListHolder& holder() const { return m_holder; }

private:
    platform::FileLock m_lock;
    ListHolder m_holder;
};

} // namespace mailing
