#pragma once
// The encodings our data files come in. A byte-order mark decides; a file
// without one is UTF-8 when its bytes are valid UTF-8 and hold something
// beyond ASCII (as Linux editors save), and otherwise in the ANSI code page,
// which on this system is always Windows-1252.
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
    Utf8Unmarked, // UTF-8 without a mark
};

// What a run of bytes is as UTF-8: plain ASCII, valid UTF-8 with at least one
// character beyond ASCII, or not UTF-8 (an invalid, overlong, surrogate or
// cut-off sequence anywhere).
enum class Utf8Shape { Ascii, Utf8, Invalid };

namespace codec {

// The encoding a file's mark selects (Ansi without a mark) and the length of
// the mark. For files that are always Windows-1252 unless marked.
TextEncoding detect(QByteArrayView data, qsizetype* markLength = nullptr);
// The encoding of a text file: its mark, else Utf8Unmarked when the bytes
// are valid UTF-8 beyond ASCII, else Ansi.
TextEncoding detectText(QByteArrayView data, qsizetype* markLength = nullptr);

Utf8Shape utf8Shape(QByteArrayView bytes);
// Whether a file's bytes, written in this encoding (with its mark, if any),
// are read back in it: without a mark they must not start like one, and
// Windows-1252 bytes must not be valid UTF-8 beyond ASCII.
bool readsBackAs(QByteArrayView fileBytes, TextEncoding encoding);
// The same for bytes seen in pieces: their first three bytes (or fewer when
// there are fewer) and the shape of them all.
bool readsBackAs(QByteArrayView start, Utf8Shape shape, TextEncoding encoding);
// Combines the shapes of two pieces of one text split between characters.
Utf8Shape combine(Utf8Shape a, Utf8Shape b);
QByteArray byteOrderMark(TextEncoding encoding);

// Bytes (without mark) to text. UTF-8 turns invalid sequences into U+FFFD and
// keeps a U+FEFF at the start. Every Windows-1252 byte maps to one character;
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
