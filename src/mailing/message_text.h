#pragma once
// Message texts of a mailing: which file a row uses, how it is read, which
// format it is sent in, and the name placeholders.
#include "mailing/mail_window_fields.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mailing {

// Larger files are no message text: a run would hold them whole in memory
// and the editor would stall on them.
inline constexpr qsizetype kMaxMessageTextBytes = 10 * 1024 * 1024;

// A file that can be read but is no message text.
class NotMessageTextError : public platform::AppError {
public:
    enum class Reason {
        Folder,
        TooLarge, // over kMaxMessageTextBytes
        Binary,   // zero bytes outside UTF-16: a binary file, or UTF-16 without its mark
    };
    NotMessageTextError(Reason reason, const QString& path);
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// mailDataFolder() + "defaultmail.txt" (German) or "defaultmaile.txt".
QString defaultMessageFilePath(int language);

// The row's message file: the default file when the column is "default",
// blank, or names no existing file; otherwise the file it names.
QString chooseMessageFile(const QString& textFileColumn, const QString& defaultFile);

// Html for the extensions .htm and .html in any case, Text otherwise.
MessageFormat formatForFile(const QString& path);

// The bytes of a message text file, for the editor and for a run alike.
// Throws FileError when the file cannot be read, NotMessageTextError when it
// is no message text; a file too large is not read at all.
QByteArray readMessageTextBytes(const QString& path);

// The lines of a message text file (byte-order mark honoured, else
// Windows-1252). Throws as readMessageTextBytes.
QStringList readMessageText(const QString& path);

// Every "$Prename" (any case) becomes firstName, then every "$Name" name.
QStringList replacePlaceholders(QStringList lines, const QString& firstName, const QString& name);

} // namespace mailing
