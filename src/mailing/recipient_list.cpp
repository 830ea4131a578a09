/*
 * Reads, writes and stamps recipient lists, and builds the three row shapes the builder, editor
 * and dispatcher write. A list is read whole through readRecipientList, which also stamps it from
 * the very bytes it parsed. writeRecipientList restamps the list from the file it has just
 * written. listStillAsRead compares a fresh stamp with the stored one, so a writer must read or
 * write through these functions before it checks.
 */
#include "mailing/recipient_list.h"

#include "common/record_fields.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace mailing {

QString mailListFolder()
{
    return platform::folders::userAppData() + QStringLiteral("amdata/");
}

QString defaultListPath()
{
    return mailListFolder() + QString::fromUtf16(kDefaultListName);
}

RecipientRow parseRecipientRow(QStringView line)
{
    // Only the first seven slots are taken; any further fields a line carries are dropped here.
    const common::RecordSlots s = common::splitRecordLine(line);
    return {s[0], s[1], s[2], s[3], s[4], s[5], s[6]};
}

QString builderRowLine(const QString& name, const QString& firstName, const QString& email,
                       const QString& subject)
{
    return name + QLatin1Char(';') + firstName + QLatin1Char(';') + email + QLatin1Char(';') + subject
           + QLatin1String(kBuilderRowTail);
}

QString editorRowLine(const RecipientRow& row)
{
    common::RecordSlots values;
    values[0] = row.name;
    values[1] = row.firstName;
    values[2] = row.email;
    values[3] = row.subject;
    values[4] = row.textFile;
    values[5] = row.sent;
    values[6] = row.attachment;
    return common::joinRecordSlots(values);
}

QString dispatchedRowLine(const RecipientRow& row)
{
    QString line;
    // Every column, the last included, is followed by ';', so the line always ends with ';' even
    // when all seven are empty.
    for (const QString* column : {&row.name, &row.firstName, &row.email, &row.subject, &row.textFile,
                                  &row.sent, &row.attachment}) {
        line += *column;
        line += QLatin1Char(';');
    }
    return line;
}

namespace {

// The hash is of the bytes passed in, not of a new read, so the stamp matches exactly what the
// caller parsed; a failed stat gives the empty stamp.
FileStamp stampOf(const QString& path, const QByteArray& bytes)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)};
}

} // namespace

FileStamp stampOf(const QString& path)
{
    // A missing file yields the empty stamp, which equals a default FileStamp.
    if (!platform::fileExists(path))
        return {};
    return stampOf(path, platform::readWholeFile(path));
}

RecipientList readRecipientList(const QString& path)
{
    const QByteArray bytes = platform::readWholeFile(path);
    platform::TextFileData data = platform::parseText(bytes);
    return {std::move(data.lines), data.format, stampOf(path, bytes)};
}

void writeRecipientList(const QString& path, RecipientList& list)
{
    platform::writeTextFile(path, list.lines, list.format);
    // Restamped by reading the new file back, so a later listStillAsRead compares against what was
    // actually written.
    list.stamp = stampOf(path);
}

bool listStillAsRead(const QString& path, const RecipientList& list)
{
    return stampOf(path) == list.stamp;
}

} // namespace mailing
