#pragma once
// Text files read and written whole as a list of lines.
//
// Reading: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that
// encoding, otherwise Windows-1252. Lines are split at CR LF; a file that has
// no CR LF at all but LF line ends is split at LF and keeps that style. Lone
// CR or LF inside a CR LF file stay part of their line. A line end after the
// last line makes no extra line.
//
// Writing: in the encoding and line-end style the file was read in, with the
// same mark, so an unchanged file comes back byte for byte. When a text holds
// a character Windows-1252 has no byte for, the file is written as UTF-8 with
// a mark instead of losing the character.
#include "platform/text_codec.h"

#include <QStringList>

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
// The bytes of a whole file. The format's encoding switches from Ansi to Utf8
// when a line cannot be represented in Windows-1252.
QByteArray composeText(const QStringList& lines, TextFormat& format);

// Throws FileError.
TextFileData readTextFile(const QString& path);
// Atomic. The format is updated to what was actually written.
void writeTextFile(const QString& path, const QStringList& lines, TextFormat& format);
// A new file: Windows-1252, CR LF, unless a character needs UTF-8.
void writeTextFile(const QString& path, const QStringList& lines);

// The whole text of a file as one string with its lines joined by "\n"
// (for message texts shown in an editor).
QString readTextFileAsString(const QString& path);

} // namespace platform
