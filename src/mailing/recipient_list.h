#pragma once
// Recipient lists: one recipient row per line, fields separated by ';' with
// no quoting, seven columns (Name, Vorname, Email, Thema, Textdatei,
// Gesendet, Anhang); a line may carry up to 15 fields and readers ignore
// fields 8 to 15. No header line; blank lines carry no recipient.
//
// A list is read and written whole through the text-file module: Windows-1252
// or the encoding its byte-order mark names, kept on writing, and written
// atomically. Lines are never dropped, added or reordered.
//
// Three writers make three row shapes, and every reader takes all of them:
//  1. list builder: "N;V;E;S; ; ; " (seven fields, columns 5 to 7 a blank)
//  2. list editor:  fifteen trimmed fields, each followed by ';'
//  3. dispatcher:   columns 1 to 5 and 7 as read, the new marker in column 6,
//                   each of the seven followed by ';'
#include "platform/text_file.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace mailing {

// The default list: the one the builder writes, and the one a run sends and
// the editor opens when no other list was chosen.
inline constexpr char16_t kDefaultListName[] = u"sendlist.csv";

QString mailListFolder();   // per-user folder + "amdata/"
QString defaultListPath();  // mailListFolder() + kDefaultListName

struct RecipientRow {
    QString name;       // column 1, replaces "$Name"
    QString firstName;  // column 2, replaces "$Prename"
    QString email;      // column 3
    QString subject;    // column 4
    QString textFile;   // column 5: message file, "default" or blank
    QString sent;       // column 6: date and time of the send, or the error text
    QString attachment; // column 7
};

// The columns of a line as they stand (untrimmed); missing ones are empty.
RecipientRow parseRecipientRow(QStringView line);

QString builderRowLine(const QString& name, const QString& firstName, const QString& email,
                       const QString& subject);                  // shape 1
// What a builder row holds after its subject: the blank message file, sent
// marker and attachment.
inline constexpr char kBuilderRowTail[] = "; ; ; ";
QString editorRowLine(const RecipientRow& row);                  // shape 2, "" for a blank address
QString dispatchedRowLine(const RecipientRow& row);              // shape 3

// Which file a list was read from: the file itself (device and inode) and
// its bytes (a hash), so that a writer can tell whether the file is still
// the one it read before it replaces it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray hash; // empty: no file
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file as it is now; an empty one when there is none.
// Throws FileError when it is there but cannot be read.
FileStamp stampOf(const QString& path);

struct RecipientList {
    QStringList lines;
    platform::TextFormat format; // how the file was stored, for writing it back
    FileStamp stamp;             // of the file as last read or written
};

// Throws FileError when the file cannot be read.
RecipientList readRecipientList(const QString& path);
// Atomic; in the list's own format; the stamp becomes the new file's.
// Throws FileError.
void writeRecipientList(const QString& path, RecipientList& list);
// Whether the file at `path` is still the one the list was read from (or
// last written to): the same file with the same bytes.
bool listStillAsRead(const QString& path, const RecipientList& list);

} // namespace mailing
