#include "platform/text_codec.h"

#include <array>

namespace platform::codec {

namespace {

constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString out(units + (bytes.size() % 2), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned a = src[2 * i], b = src[2 * i + 1];
        dst[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    if (bytes.size() % 2)
        dst[units] = 0xFFFD; // a dangling odd byte
    return out;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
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
    if (markLength)
        *markLength = len;
    return enc;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Ansi: break;
    }
    return {};
}

char16_t ansiToUnicode(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? kHighTable[byte - 0x80] : char16_t(byte);
}

int unicodeToAnsi(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == ch)
            return 0x80 + i;
    return -1;
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QString::fromUtf8(bytes);
    case TextEncoding::Utf16LE: return decodeUtf16(bytes, false);
    case TextEncoding::Utf16BE: return decodeUtf16(bytes, true);
    case TextEncoding::Ansi: break;
    }
    // Latin-1 is right for every byte but 0x80..0x9F; fix those afterwards.
    QString out = QString::fromLatin1(bytes);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        if (d[i] >= 0x80 && d[i] < 0xA0)
            d[i] = kHighTable[d[i] - 0x80];
    return out;
}

QByteArray encode(QStringView text, TextEncoding encoding, bool* ok)
{
    if (ok)
        *ok = true;
    switch (encoding) {
    case TextEncoding::Utf8: return text.toUtf8();
    case TextEncoding::Utf16LE: return encodeUtf16(text, false);
    case TextEncoding::Utf16BE: return encodeUtf16(text, true);
    case TextEncoding::Ansi: break;
    }
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int b = (c < 0x80) ? int(c) : unicodeToAnsi(c);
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
    for (QChar c : text)
        if (c.unicode() >= 0x80 && unicodeToAnsi(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform::codec
