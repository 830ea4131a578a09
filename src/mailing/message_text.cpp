/*
 * Chooses, checks and reads the message text of a mailing row and fills in its name placeholders.
 * chooseMessageFile picks the row's file or the language's default file, and formatForFile sets
 * Text or Html from the extension. readMessageTextBytes refuses folders, oversized files and
 * binary files before readMessageText parses the lines, and replacePlaceholders works on those
 * parsed lines.
 */
#include "mailing/message_text.h"

#include "common/trimmed.h"
#include "mailing/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"

#include <QFileInfo>

namespace mailing {

QString defaultMessageFilePath(int language)
{
    return mailDataFolder()
        + (language == 0 ? QStringLiteral("defaultmail.txt") : QStringLiteral("defaultmaile.txt"));
}

QString chooseMessageFile(const QString& textFileColumn, const QString& defaultFile)
{
    const QString path = common::trimmed(textFileColumn);
    // The word "default" is compared on the column as given, while the existence check uses the
    // trimmed path.
    if (textFileColumn == QLatin1String("default") || path.isEmpty() || !platform::fileExists(path))
        return defaultFile;
    return path;
}

MessageFormat formatForFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // QFileInfo's suffix is the text after the last dot, so "page.HTML" gives Html and
    // "notes.html.txt" gives Text.
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") ? MessageFormat::Html
                                                                             : MessageFormat::Text;
}

NotMessageTextError::NotMessageTextError(Reason reason, const QString& path)
    : AppError(reason == Reason::Folder     ? QStringLiteral("\"%1\" is a folder, not a text file.").arg(path)
               : reason == Reason::TooLarge ? QStringLiteral("\"%1\" is too large for a message text (at most %2 MB).")
                                                  .arg(path)
                                                  .arg(kMaxMessageTextBytes / (1024 * 1024))
                                            : QStringLiteral("\"%1\" is not a text file.").arg(path))
    , m_reason(reason)
{
}

QByteArray readMessageTextBytes(const QString& path)
{
    using Reason = NotMessageTextError::Reason;
    const QFileInfo info(path);
    if (info.isDir())
        throw NotMessageTextError(Reason::Folder, path);
    // Checked before reading so that an oversized file is never loaded; the check after reading
    // covers a file that grew in between.
    if (info.size() > kMaxMessageTextBytes)
        throw NotMessageTextError(Reason::TooLarge, path);
    QByteArray bytes = platform::readWholeFile(path);
    // A file that grew since it was looked at.
    if (bytes.size() > kMaxMessageTextBytes)
        throw NotMessageTextError(Reason::TooLarge, path);
    const platform::TextEncoding encoding = platform::codec::detect(bytes);
    const bool wide = encoding == platform::TextEncoding::Utf16LE
                      || encoding == platform::TextEncoding::Utf16BE;
    // UTF-16 text has a zero byte in every ASCII character, so zero bytes count as binary only for
    // the other encodings.
    if (!wide && bytes.contains('\0'))
        throw NotMessageTextError(Reason::Binary, path);
    return bytes;
}

QStringList readMessageText(const QString& path)
{
    return platform::parseText(readMessageTextBytes(path)).lines;
}

QStringList replacePlaceholders(QStringList lines, const QString& firstName, const QString& name)
{
    // Because "$Prename" is replaced first, a first name that itself contains "$Name" has that
    // replaced by the name as well.
    for (QString& line : lines)
        line.replace(QLatin1String("$Prename"), firstName, Qt::CaseInsensitive);
    for (QString& line : lines)
        line.replace(QLatin1String("$Name"), name, Qt::CaseInsensitive);
    return lines;
}

} // namespace mailing
