#pragma once
// The lock file (tmp.acc in the data folder) that lets one running copy of the
// program at a time change the customer file. Two lines: the holder's login
// name and the moment the lock was taken (short date and long time). Its mere
// existence means the data are locked.
#include <QDateTime>
#include <QString>

namespace customers {

struct LockHolder {
    QString user; // line 0, trimmed
    QString time; // line 1 as written
};

// The file's two lines for a holder.
QByteArray lockFileBytes(const QString& login, const QDateTime& moment);

// Anything at the path (a file, a folder, a dangling link) counts as a lock.
bool lockPresent(const QString& path);

// Creates the lock file only if nothing is there, in one step, so that two
// copies started at the same moment cannot both become the holder. False when
// the lock already exists; FileError on any other failure.
bool tryCreateLock(const QString& path, const QString& login, const QDateTime& moment);

// Replaces whatever lock is there (the operator's manual release). FileError.
void overwriteLock(const QString& path, const QString& login, const QDateTime& moment);

// FileError when the lock cannot be read (a folder, no permission). Any bytes
// are accepted; missing lines read as empty.
LockHolder readLock(const QString& path);

} // namespace customers
