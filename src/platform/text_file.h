#pragma once
// Text files read and written whole as a list of lines.
//
// Reading: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that
// encoding; without a mark, bytes that are valid UTF-8 and hold more than
// ASCII are UTF-8, anything else Windows-1252. Lines are split at CR LF; a
// file that has no CR LF at all but LF line ends is split at LF and keeps
// that style. Lone CR or LF inside a CR LF file stay part of their line. A
// line end after the last line makes no extra line.
//
// Writing: in the encoding and line-end style the file was read in, with the
// same mark or none, so an unchanged file comes back byte for byte. Changed
// lines that would read back differently change the format as little as
// needed: a Windows-1252 file (a new one too) becomes UTF-8 with a mark when
// a line holds a character Windows-1252 has no byte for; a file without a
// mark gets a UTF-8 mark when its bytes would be taken for another encoding
// (Windows-1252 bytes that are valid UTF-8, such as "Ã¼" alone; a start
// that looks like a mark). Line ends: an LF file in which a line holds an
// LF, or a line before a line end ends with CR, turns CR LF; an empty last
// line, or the only line of a CR LF file holding an LF, gets a final line
// end. (A CR LF inside a line cannot be held by either style.)
#include "platform/text_codec.h"

#include <QStringList>

#include <functional>

namespace platform {

enum class LineBreak { CrLf, Lf };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Ansi;
    LineBreak lineBreak = LineBreak::CrLf;
    bool finalBreak = true; // the last line is followed by a line end

    QByteArray breakBytes() const;
    bool operator==(const TextFormat&) const = default;
};

struct TextFileData {
    QStringList lines;
    TextFormat format;
};

// Splits text into lines by the rule above (CR LF, or LF where the text has
// no CR LF); fills the line-end style and final line end when asked.
QStringList splitLines(QStringView text, TextFormat* format = nullptr);
// Splits file bytes (mark included) into lines.
TextFileData parseText(QByteArrayView fileBytes);
// For readers that keep a file's lines as its bytes: where each line of a
// Windows-1252 or UTF-8 body (the bytes after the mark) lies, by the rule
// above, without decoding it; sets the format's line-end style and final
// line end. (UTF-16 line ends are two bytes: split its text instead.)
void splitLineBytes(QByteArrayView body, TextFormat& format,
                    const std::function<void(qsizetype offset, qsizetype length)>& line);
// The bytes of a whole file. The format's encoding switches from Ansi to Utf8
// by the rule above.
QByteArray composeText(const QStringList& lines, TextFormat& format);

// Line i of a list of `count` lines, made when asked for, so that a long list
// is written without all its lines or the file's bytes in memory at once. May
// be asked for the same line more than once.
using LineAt = std::function<QString(qsizetype i)>;

// Throws FileError.
TextFileData readTextFile(const QString& path);
// Atomic. The format is updated to what was actually written.
void writeTextFile(const QString& path, const QStringList& lines, TextFormat& format);
// The same bytes, written line by line.
void writeTextFile(const QString& path, qsizetype count, const LineAt& lineAt, TextFormat& format);
// Lines in a store's form, for writers that keep a file's lines as bytes:
// Windows-1252 bytes for a Windows-1252 file, UTF-8 for every other one.
using StoredLineAt = std::function<QByteArray(qsizetype i)>;
// The same rules for such lines, without decoding them where the format
// stays: a Windows-1252 file whose bytes would read as UTF-8 gets a mark.
void writeStoredLines(const QString& path, qsizetype count, const StoredLineAt& lineAt, TextFormat& format);
// A new file: Windows-1252, CR LF, unless a character needs UTF-8.
void writeTextFile(const QString& path, const QStringList& lines);
// Replaces a file's lines in the encoding and line-end style of the file
// that is there; a new file when there is none or it cannot be read.
void replaceTextFile(const QString& path, const QStringList& lines);

// The whole text of a file as one string with its lines joined by "\n"
// (for message texts shown in an editor).
QString readTextFileAsString(const QString& path);

} // namespace platform
