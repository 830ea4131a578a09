#pragma once
// The encodings our data files come in. A file without a byte-order mark is in
// the ANSI code page, which on this system is always Windows-1252.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

enum class TextEncoding {
    Ansi,    // Windows-1252, no mark
    Utf8,    // UTF-8 with mark EF BB BF
    Utf16LE, // mark FF FE
    Utf16BE, // mark FE FF
};

namespace codec {

// The encoding a file's first bytes select and the length of its mark.
TextEncoding detect(QByteArrayView data, qsizetype* markLength = nullptr);
QByteArray byteOrderMark(TextEncoding encoding);

// Bytes (without mark) to text. Every Windows-1252 byte maps to one character;
// the five bytes the code page leaves undefined map to U+0081, U+008D, U+008F,
// U+0090 and U+009D, so that encoding gives them back unchanged.
QString decode(QByteArrayView bytes, TextEncoding encoding);

// Text to bytes (without mark). For Ansi, *ok turns false when a character has
// no Windows-1252 byte; such characters come out as '?'.
QByteArray encode(QStringView text, TextEncoding encoding, bool* ok = nullptr);

bool representableInAnsi(QStringView text);

// Single-character helpers of the Windows-1252 table.
char16_t ansiToUnicode(unsigned char byte);
int unicodeToAnsi(char16_t ch); // -1 when there is no byte for it

} // namespace codec
} // namespace platform
