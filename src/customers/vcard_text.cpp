/*
 * Text helpers for vCard values: escaping and folding text on the way out, and splitting,
 * unescaping and quoted-printable decoding on the way in. appendEscaped and escapeText build the
 * value part of a content line, which appendFolded then cuts into pieces. splitEscaped works on
 * text that is still escaped, so its pieces still need unescape. hexValue and putEscaped serve
 * only the public functions here.
 */
#include "customers/vcard_text.h"

namespace customers::vcard {

namespace {

// The folding limit in octets, with CR LF not counted; each continuation piece gets one octet less
// because of its leading blank.
constexpr qsizetype kMaxLineOctets = 75;

// Gives the value of one hex digit in either case, and -1 for any other character, which
// decodeQuotedPrintable treats as broken input.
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

// True for the 10xxxxxx bytes that continue a multi-byte UTF-8 sequence, where a fold must not
// cut.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Escapes one character (ASCII) of a value; `next` is the one after it.
void putEscaped(QByteArray& out, char c, char next, qsizetype& skip)
{
    // Only the separators, the backslash and line breaks change; any other byte is copied,
    // including UTF-8 bytes above 0x7F.
    switch (c) {
    case '\\': out.append("\\\\", 2); break;
    case ',': out.append("\\,", 2); break;
    case ';': out.append("\\;", 2); break;
    case '\r':
        if (next == '\n')
            skip = 1; // CR LF is one line break
        out.append("\\n", 2);
        break;
    case '\n': out.append("\\n", 2); break;
    default: out.append(c);
    }
}

} // namespace

void appendEscaped(QByteArray& out, QStringView text)
{
    // The characters to escape are ASCII, and no byte of a longer UTF-8
    // sequence is ASCII: an ASCII start goes out as it is read, the rest
    // is escaped on its UTF-8 bytes.
    qsizetype i = 0;
    // Fast path for ASCII: each character is written straight away, and skip makes the step 2
    // after a CR LF pair.
    for (qsizetype skip = 0; i < text.size(); i += 1 + skip) {
        skip = 0;
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            break;
        const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
        // A non-ASCII follower is passed as '\0', because only a following LF matters.
        putEscaped(out, char(c), next < 0x80 ? char(next) : '\0', skip);
    }
    if (i >= text.size())
        return;
    // From the first non-ASCII character on, the rest is converted to UTF-8 once and escaped byte
    // by byte.
    const QByteArray utf8 = text.sliced(i).toUtf8();
    for (qsizetype k = 0, skip = 0; k < utf8.size(); k += 1 + skip) {
        skip = 0;
        putEscaped(out, utf8[k], k + 1 < utf8.size() ? utf8[k + 1] : '\0', skip);
    }
}

QByteArray escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

void appendFolded(QByteArray& out, QByteArrayView line)
{
    qsizetype room = kMaxLineOctets;
    while (line.size() > room) {
        qsizetype cut = room;
        // Moves the cut back onto the start of a sequence: with room 75 and a two-byte character
        // at bytes 74 and 75, the piece ends after 74 octets.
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
    splitEscaped(pieces, value, separator);
    return pieces;
}

void splitEscaped(QList<QStringView>& pieces, QStringView value, QChar separator)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // An escaped character is stepped over, so "a\,b,c" splits only at the second comma, into
        // "a\,b" and "c".
        if (value[i] == QLatin1Char('\\')) {
            ++i;
        } else if (value[i] == separator) {
            pieces.append(value.sliced(start, i - start));
            start = i + 1;
        }
    }
    // A trailing separator leaves an empty last piece, so "a," gives "a" and "". An empty value
    // gives one empty piece.
    pieces.append(value.sliced(qMin(start, value.size())));
}

QString unescape(QStringView value)
{
    if (!value.contains(QLatin1Char('\\')))
        return value.toString();
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that is the last character is kept as it is.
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
        // Both digits must lie inside the input, so a '=' within the last two bytes fails the
        // whole value.
        const int high = i + 2 < in.size() ? hexValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // For example, "=C3" gives 12*16+3 = 195.
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace customers::vcard
