/*
 * Converts between bytes and text in the five TextEncoding forms and judges which form a file's
 * bytes will be read as. detect looks only at a byte-order mark, and detectText adds the utf8Shape
 * scan. readsBackAs reuses both, so a writer can check that the bytes it composed will be detected
 * as the encoding it used, even when it sees them in pieces joined with combine. The Windows-1252
 * paths share kHighTable for bytes 0x80..0x9F, the only range where they differ from Latin-1.
 */
#include "platform/text_codec.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform::codec {

namespace {

// Indexed by byte minus 0x80, one entry for each byte from 0x80 to 0x9F; ansiToUnicode,
// unicodeToAnsi and decode all read it.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // An odd byte count keeps one extra slot for U+FFFD: 5 bytes give 2 units plus 1.
    const qsizetype units = bytes.size() / 2;
    QString out(units + (bytes.size() % 2), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned a = src[2 * i], b = src[2 * i + 1];
        // Units are copied unchecked, surrogates included. Bytes 41 00 give U+0041 little-endian
        // and U+4100 big-endian.
        dst[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    if (bytes.size() % 2)
        dst[units] = 0xFFFD; // a dangling odd byte
    return out;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    // Each UTF-16 unit becomes exactly two bytes, so the output is twice the unit count.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        dst[2 * i + (bigEndian ? 0 : 1)] = static_cast<unsigned char>(c >> 8);
        dst[2 * i + (bigEndian ? 1 : 0)] = static_cast<unsigned char>(c & 0xFF);
    }
    return out;
}

} // namespace

TextEncoding detect(QByteArrayView data, qsizetype* markLength)
{
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        // Matches only when the data holds the whole mark; empty or one-byte input never matches.
        if (data.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char m : mark)
            if (static_cast<unsigned char>(data[i++]) != m)
                return false;
        return true;
    };
    TextEncoding enc = TextEncoding::Ansi;
    qsizetype len = 0;
    if (starts({0xEF, 0xBB, 0xBF})) {
        enc = TextEncoding::Utf8;
        len = 3;
    } else if (starts({0xFF, 0xFE})) {
        enc = TextEncoding::Utf16LE;
        len = 2;
    } else if (starts({0xFE, 0xFF})) {
        enc = TextEncoding::Utf16BE;
        len = 2;
    }
    // markLength is optional and is 0 without a mark, so a caller can always slice past it.
    if (markLength)
        *markLength = len;
    return enc;
}

TextEncoding detectText(QByteArrayView data, qsizetype* markLength)
{
    const TextEncoding marked = detect(data, markLength);
    // Only unmarked input is scanned, so a marked file is never reclassified.
    if (marked == TextEncoding::Ansi && utf8Shape(data) == Utf8Shape::Utf8)
        return TextEncoding::Utf8Unmarked;
    return marked;
}

Utf8Shape utf8Shape(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    bool beyondAscii = false;
    auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        // Customer files are mostly ASCII: skip it eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Any byte with its high bit set ends the fast path; the byte-by-byte code then
            // resumes at the start of that word, so its leading ASCII bytes go through the c <
            // 0x80 branch.
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        beyondAscii = true;
        // The second byte's range rules out overlong forms, surrogates and
        // code points above U+10FFFF.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            // Lead bytes 80..C1 (continuations and overlong two-byte leads) and F5..FF land here.
            return Utf8Shape::Invalid;
        }
        // A sequence cut off at the end fails the length test before its bytes are read, e.g. a
        // lone C3 as the last byte. E0 80 80, ED A0 80 and F4 90 80 80 fail on their second byte.
        if (end - p < length || p[1] < low || p[1] > high)
            return Utf8Shape::Invalid;
        // Bytes after the second only need to be continuations, since the second byte already got
        // the narrower check.
        for (int i = 2; i < length; ++i)
            if (!continuation(p[i]))
                return Utf8Shape::Invalid;
        p += length;
    }
    return beyondAscii ? Utf8Shape::Utf8 : Utf8Shape::Ascii;
}

bool readsBackAs(QByteArrayView fileBytes, TextEncoding encoding)
{
    // Mark detection needs at most three bytes, while the shape covers the whole file.
    return readsBackAs(fileBytes.first(std::min<qsizetype>(3, fileBytes.size())), utf8Shape(fileBytes), encoding);
}

bool readsBackAs(QByteArrayView start, Utf8Shape shape, TextEncoding encoding)
{
    TextEncoding read = detect(start);
    if (read == TextEncoding::Ansi && shape == Utf8Shape::Utf8)
        read = TextEncoding::Utf8Unmarked;
    // Plain ASCII reads as Windows-1252, which gives the same text.
    return read == encoding || (encoding == TextEncoding::Utf8Unmarked && read == TextEncoding::Ansi);
}

Utf8Shape combine(Utf8Shape a, Utf8Shape b)
{
    // Invalid dominates, then Utf8, so Ascii with Utf8 gives Utf8.
    if (a == Utf8Shape::Invalid || b == Utf8Shape::Invalid)
        return Utf8Shape::Invalid;
    if (a == Utf8Shape::Utf8 || b == Utf8Shape::Utf8)
        return Utf8Shape::Utf8;
    return Utf8Shape::Ascii;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Ansi:
    case TextEncoding::Utf8Unmarked: break;
    }
    return {};
}

char16_t ansiToUnicode(unsigned char byte)
{
    // Bytes below 0x80 and from 0xA0 upward equal their code point.
    return (byte >= 0x80 && byte < 0xA0) ? kHighTable[byte - 0x80] : char16_t(byte);
}

int unicodeToAnsi(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // A linear search over the 32 entries handles characters outside the identity ranges; e.g.
    // U+0100 matches none and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == ch)
            return 0x80 + i;
    return -1;
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Unmarked: {
        // A U+FEFF at the start is text here (the mark is gone already);
        // QString::fromUtf8 would drop it. Stateless: a sequence cut off at
        // the end becomes U+FFFD instead of waiting for bytes that never come,
        // so a line decodes as it does within its whole file.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
        return utf8(bytes);
    }
    case TextEncoding::Utf16LE: return decodeUtf16(bytes, false);
    case TextEncoding::Utf16BE: return decodeUtf16(bytes, true);
    case TextEncoding::Ansi: break;
    }
    // Latin-1 is right for every byte but 0x80..0x9F; fix those afterwards.
    QString out = QString::fromLatin1(bytes);
    // fromLatin1 yields one unit per byte, so index i of the text is byte i of the input.
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        if (d[i] >= 0x80 && d[i] < 0xA0)
            d[i] = kHighTable[d[i] - 0x80];
    return out;
}

QByteArray encode(QStringView text, TextEncoding encoding, bool* ok)
{
    // *ok starts out true, and only the Ansi path can clear it.
    if (ok)
        *ok = true;
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Unmarked: return text.toUtf8();
    case TextEncoding::Utf16LE: return encodeUtf16(text, false);
    case TextEncoding::Utf16BE: return encodeUtf16(text, true);
    case TextEncoding::Ansi: break;
    }
    // One output byte per UTF-16 unit, so the length equals text.size().
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int b = (c < 0x80) ? int(c) : unicodeToAnsi(c);
        // An unmapped character becomes '?' rather than stopping the loop, so the whole text is
        // still produced.
        if (b < 0) {
            b = '?';
            if (ok)
                *ok = false;
        }
        d[i] = static_cast<char>(b);
    }
    return out;
}

bool representableInAnsi(QStringView text)
{
    // Applies the same test as encode's Ansi path without building the bytes.
    for (QChar c : text)
        if (c.unicode() >= 0x80 && unicodeToAnsi(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform::codec
