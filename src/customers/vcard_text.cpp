#include "customers/vcard_text.h"

#include <cstring>

namespace customers::vcard {

namespace {

constexpr qsizetype kMaxLineOctets = 75;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

QByteArray escapeText(QStringView text)
{
    // The characters to escape are ASCII, and no byte of a longer UTF-8
    // sequence is ASCII: the escaping works on the bytes.
    const QByteArray utf8 = text.toUtf8();
    qsizetype i = 0;
    while (i < utf8.size() && !std::strchr("\\,;\r\n", utf8[i]))
        ++i;
    if (i == utf8.size())
        return utf8;
    QByteArray out = utf8.first(i);
    out.reserve(utf8.size() + 16);
    for (; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += "\\;"; break;
        case '\r':
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

void appendFolded(QByteArray& out, QByteArrayView line)
{
    qsizetype room = kMaxLineOctets;
    while (line.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && isContinuationByte(line[cut]))
            --cut;
        if (cut == 0)
            cut = room; // not UTF-8: any cut will do
        out.append(line.first(cut));
        out.append("\r\n ", 3);
        line = line.sliced(cut);
        room = kMaxLineOctets - 1; // the blank counts
    }
    out.append(line);
    out.append("\r\n", 2);
}

QList<QStringView> splitEscaped(QStringView value, QChar separator)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\')) {
            ++i;
        } else if (value[i] == separator) {
            pieces.append(value.sliced(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(value.sliced(qMin(start, value.size())));
    return pieces;
}

QString unescape(QStringView value)
{
    if (!value.contains(QLatin1Char('\\')))
        return value.toString();
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else
            out += next;
    }
    return out;
}

std::optional<QByteArray> decodeQuotedPrintable(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '=') {
            out += c;
            continue;
        }
        const int high = i + 2 < in.size() ? hexValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace customers::vcard
