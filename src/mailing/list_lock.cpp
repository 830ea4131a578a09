/*
 * Guards a recipient list with a lock file beside it. ListLock tries to take the lock and writes
 * who holds it as key=value lines; when the lock is already taken, it reads the holder's lines and
 * parses them into m_holder. listInUseText turns such a holder into a German or English message
 * for a refused mailing, build or save.
 */
#include "mailing/list_lock.h"

#include "platform/date_format.h"
#include "platform/system_info.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <unistd.h>

namespace mailing {

namespace {

QByteArray holderLines()
{
    // Each line is key=value and ends in a newline, with the start time in UTC; parseHolder reads
    // the same four keys.
    return "user=" + platform::sysinfo::loginName().toUtf8() + "\nhost=" + QSysInfo::machineHostName().toUtf8()
        + "\npid=" + QByteArray::number(qint64(::getpid())) + "\nsince="
        + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n';
}

ListHolder parseHolder(const QByteArray& text)
{
    ListHolder h;
    for (const QByteArray& line : text.split('\n')) {
        // The split is at the first '=', so a value may itself contain '='; lines without one and
        // unknown keys are skipped, and a repeated key keeps its last value.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        // A pid that is not a number becomes 0 and a bad time becomes an invalid QDateTime, and
        // listInUseText shows both as "?".
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "user")
            h.user = value;
        else if (key == "host")
            h.host = value;
        else if (key == "pid")
            h.pid = value.toLongLong();
        else if (key == "since")
            h.since = QDateTime::fromString(value, Qt::ISODate);
    }
    return h;
}

} // namespace

QString listLockPath(const QString& listPath)
{
    return listPath + QStringLiteral(".lock");
}

QString listInUseText(ListUse use, const QString& listPath, const ListHolder& h, int language)
{
    // Language 0 gives German, and any other value gives English.
    const bool de = language == 0;
    const QString unknown = QStringLiteral("?");
    const QString since = h.since.isValid()
        ? platform::datefmt::formatDateTime(h.since.toLocalTime(), platform::datefmt::localeForLanguage(language))
        : unknown;
    // Missing names and a pid of 0 or less show as "?", and the since time is given in local time.
    const QString who = (de ? QStringLiteral("%1 auf %2 (Prozess %3, seit %4)")
                            : QStringLiteral("%1 on %2 (process %3, since %4)"))
                            .arg(h.user.isEmpty() ? unknown : h.user, h.host.isEmpty() ? unknown : h.host,
                                 h.pid > 0 ? QString::number(h.pid) : unknown, since);
    QString what;
    switch (use) {
    case ListUse::Mailing:
        what = de ? QStringLiteral("Das Mailing wurde nicht gestartet: Die Empfängerliste %1 wird gerade von %2 "
                                   "verwendet.")
                  : QStringLiteral("The mailing was not started: the recipient list %1 is in use by %2.");
        break;
    case ListUse::Building:
        what = de ? QStringLiteral("Die Liste wurde nicht erstellt: %1 wird gerade von %2 verwendet.")
                  : QStringLiteral("The list was not created: %1 is in use by %2.");
        break;
    case ListUse::Saving:
        what = de ? QStringLiteral("Die Liste wurde nicht gespeichert: %1 wird gerade von %2 verwendet.")
                  : QStringLiteral("The list was not saved: %1 is in use by %2.");
        break;
    }
    // The message names only the list's file name, not its folder.
    return what.arg(QFileInfo(listPath).fileName(), who);
}

ListLock::ListLock(const QString& listPath)
{
    const QString path = listLockPath(listPath);
    if (m_lock.tryLock(path, holderLines()))
        return;
    // The holder writes its lines just after it has taken the lock; a
    // moment later they are there.
    QByteArray text = platform::FileLock::readHolder(path);
    // At most ten retries 20 ms apart, about 200 ms in all; if the lines are still empty, m_holder
    // stays default and every field shows as "?".
    for (int i = 0; i < 10 && text.isEmpty(); ++i) {
        QThread::msleep(20);
        text = platform::FileLock::readHolder(path);
    }
    m_holder = parseHolder(text);
}

} // namespace mailing
