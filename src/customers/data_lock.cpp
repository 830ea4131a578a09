/*
 * Writes, probes and reads the lock file. Its bytes are the login and the formatted moment as two
 * lines of a default text format, created exclusively or replaced atomically, and read back line
 * by line.
 */
#include "customers/data_lock.h"

#include "common/trimmed.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"
#include "platform/text_file.h"

#include <QFile>

#include <sys/stat.h>

namespace customers {

QByteArray lockFileBytes(const QString& login, const QDateTime& moment)
{
    platform::TextFormat format;
    return platform::composeText({login, platform::datefmt::formatDateTime(moment)}, format);
}

bool lockPresent(const QString& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link also counts as present.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool tryCreateLock(const QString& path, const QString& login, const QDateTime& moment)
{
    return platform::createFileExclusively(path, lockFileBytes(login, moment));
}

void overwriteLock(const QString& path, const QString& login, const QDateTime& moment)
{
    platform::writeFileAtomically(path, lockFileBytes(login, moment));
}

LockHolder readLock(const QString& path)
{
    const QStringList lines = platform::readTextFile(path).lines;
    LockHolder holder;
    // value() yields an empty text for a missing line, so a short or empty lock file still reads.
    holder.user = common::trimmed(lines.value(0));
    holder.time = lines.value(1);
    return holder;
}

} // namespace customers
