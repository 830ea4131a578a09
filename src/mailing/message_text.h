#pragma once
// Message texts of a mailing: which file a row uses, how it is read, which
// format it is sent in, and the name placeholders.
#include "mailing/mail_window_fields.h"

#include <QString>
#include <QStringList>

namespace mailing {

// MailDataFolder() + "defaultmail.txt" (German) or "defaultmaile.txt".
QString DefaultMessageFilePath(int language);

// The row's message file: the default file when the column is "default",
// blank, or names no existing file; otherwise the file it names.
QString ChooseMessageFile(const QString& textFileColumn, const QString& defaultFile);

// Html for the extensions .htm and .html in any case, Text otherwise.
MessageFormat FormatForFile(const QString& path);

// The file's lines (byte-order mark honoured, else Windows-1252). Throws
// FileError.
QStringList ReadMessageText(const QString& path);

// Every "$Prename" (any case) becomes firstName, then every "$Name" name.
QStringList ReplacePlaceholders(QStringList lines, const QString& firstName, const QString& name);

} // namespace mailing
