/*
 * Splits a vCard file's bytes into properties without copying them. next() skips blank lines,
 * parses the head of the next line (group, name, parameters) into a Property and finds how many
 * following lines still belong to it. value() then gives that property's value: a view into the
 * data for a single line, or the lines joined in m_scratch. value() refers to the latest next(),
 * and its view lasts until value() runs again; name and charset are views into the data, which
 * must outlive them. m_lineNumber counts every line passed, so each Property carries the number of
 * its first line.
 */
#include "customers/vcard_scanner.h"

#include <cstring>
#include <optional>

namespace customers::vcard {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Lengths must match, and only `a` is upper-cased, so upperB must be given in upper case.
bool sameName(QByteArrayView a, const char* upperB)
{
    const qsizetype n = qsizetype(std::strlen(upperB));
    if (a.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (upper(a[i]) != upperB[i])
            return false;
    return true;
}

bool isNameChar(char c)
{
    // ASCII letters, digits, '-' and '_'; parseHead handles the '.' of a group itself.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView blankTrimmed(QByteArrayView v)
{
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

// A type the reader does not use gives 0 and so sets nothing.
unsigned typeFlag(QByteArrayView value)
{
    const QByteArrayView v = blankTrimmed(value);
    if (sameName(v, "WORK"))
        return TypeWork;
    if (sameName(v, "HOME"))
        return TypeHome;
    if (sameName(v, "CELL") || sameName(v, "MOBILE"))
        return TypeCell;
    if (sameName(v, "FAX"))
        return TypeFax;
    if (sameName(v, "VOICE"))
        return TypeVoice;
    if (sameName(v, "PREF"))
        return TypePref;
    return 0;
}

void applyType(Property& p, QByteArrayView value)
{
    // TYPE="work,voice" carries its list inside the quotes.
    qsizetype start = 0;
    // Runs to i == size so the last item is handled; empty items give 0. PREF among the types
    // means preference 1, as a PREF=1 parameter would.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value[i] == ',') {
            const unsigned flag = typeFlag(value.sliced(start, i - start));
            p.types |= flag;
            if (flag == TypePref)
                p.pref = qMin(p.pref, 1);
            start = i + 1;
        }
    }
}

std::optional<TransferEncoding> encodingNamed(QByteArrayView v)
{
    v = blankTrimmed(v);
    if (sameName(v, "QUOTED-PRINTABLE"))
        return TransferEncoding::QuotedPrintable;
    if (sameName(v, "BASE64") || sameName(v, "B"))
        return TransferEncoding::Base64;
    if (sameName(v, "8BIT") || sameName(v, "7BIT"))
        return TransferEncoding::None;
    return std::nullopt;
}

void applyParam(Property& p, QByteArrayView name, QByteArrayView value)
{
    if (sameName(name, "TYPE")) {
        applyType(p, value);
    } else if (sameName(name, "ENCODING")) {
        // An unknown ENCODING counts as none, so the value is read as it stands.
        p.encoding = encodingNamed(value).value_or(TransferEncoding::None);
    } else if (sameName(name, "CHARSET")) {
        p.charset = blankTrimmed(value);
    } else if (sameName(name, "VALUE")) {
        // Once VALUE=URI is seen, the flag stays set for this property.
        p.uri = p.uri || sameName(blankTrimmed(value), "URI");
    } else if (sameName(name, "PREF")) {
        // Only a whole number from 1 up counts, and the lowest seen is kept; PREF=0 or text is
        // ignored.
        bool ok = false;
        const int n = QByteArray(blankTrimmed(value).data(), blankTrimmed(value).size()).toInt(&ok);
        if (ok && n >= 1)
            p.pref = qMin(p.pref, n);
    }
}

// A parameter of version 2.1 written without a name: an encoding or a type.
void applyBareParam(Property& p, QByteArrayView value)
{
    if (const std::optional<TransferEncoding> e = encodingNamed(value))
        p.encoding = *e;
    else
        applyType(p, value);
}

} // namespace

bool Property::isName(const char* upperName) const
{
    return sameName(name, upperName);
}

Scanner::Scanner(QByteArrayView data)
    : m_data(data)
{
    // A UTF-8 byte-order mark is skipped so it does not become part of the first name.
    if (m_data.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
    m_lineNumber = 1;
}

Scanner::Line Scanner::lineAt(qsizetype pos) const
{
    Line l;
    l.start = pos;
    // end leaves out the LF and a CR just before it; next is where the following line starts, or
    // the data's size when no LF follows.
    const void* hit = std::memchr(m_data.data() + pos, '\n', size_t(m_data.size() - pos));
    if (!hit) {
        l.end = l.next = m_data.size();
    } else {
        const qsizetype nl = static_cast<const char*>(hit) - m_data.data();
        l.next = nl + 1;
        l.end = nl > pos && m_data[nl - 1] == '\r' ? nl - 1 : nl;
    }
    return l;
}

void Scanner::parseHead(const Line& first, Property& p)
{
    const char* d = m_data.data();
    const qsizetype e = first.end;
    qsizetype q = first.start;
    // NAME, or group.NAME
    qsizetype nameStart = q;
    // Dots separate groups from the name, and only the part after the last dot is kept:
    // "item1.EMAIL" gives EMAIL. An empty name, as in "item1." or a line starting with ':',
    // throws.
    while (q < e && (isNameChar(d[q]) || d[q] == '.')) {
        if (d[q] == '.')
            nameStart = q + 1;
        ++q;
    }
    if (q == nameStart)
        throw ScanError(m_lineNumber);
    // The property is cleared only once a name is known to be there, so no parameter or flag of
    // the previous property remains.
    p = Property{};
    p.name = QByteArrayView(d + nameStart, q - nameStart);

    // Each ';' starts a parameter; with '=' its values follow, separated by ',', and each value is
    // applied on its own.
    while (q < e && d[q] == ';') {
        ++q;
        const qsizetype paramStart = q;
        while (q < e && isNameChar(d[q]))
            ++q;
        const QByteArrayView paramName(d + paramStart, q - paramStart);
        if (q < e && d[q] == '=') {
            ++q;
            for (;;) {
                QByteArrayView value;
                // A quoted value may hold ';', ':' and ','; an unclosed quote throws.
                if (q < e && d[q] == '"') {
                    const void* close = std::memchr(d + q + 1, '"', size_t(e - q - 1));
                    if (!close)
                        throw ScanError(m_lineNumber);
                    const qsizetype end = static_cast<const char*>(close) - d;
                    value = QByteArrayView(d + q + 1, end - q - 1);
                    q = end + 1;
                } else {
                    const qsizetype start = q;
                    while (q < e && d[q] != ';' && d[q] != ':' && d[q] != ',')
                        ++q;
                    value = QByteArrayView(d + start, q - start);
                }
                applyParam(p, paramName, value);
                if (q < e && d[q] == ',') {
                    ++q;
                    continue;
                }
                break;
            }
        } else if (!paramName.isEmpty()) {
            applyBareParam(p, paramName);
        }
    }
    // Anything else after the parameters, such as a blank right after a parameter name, leaves no
    // ':' here and throws.
    if (q >= e || d[q] != ':')
        throw ScanError(m_lineNumber);
    // The value starts after the first ':' outside quotes; m_encoding keeps the encoding for
    // finding and joining continuation lines.
    m_valueStart = q + 1;
    m_encoding = p.encoding;
}

bool Scanner::next(Property& p)
{
    for (;;) {
        if (m_pos >= m_data.size())
            return false;
        const Line first = lineAt(m_pos);
        // Empty lines and lines of only blanks or tabs are skipped but counted.
        bool blank = true;
        for (qsizetype i = first.start; i < first.end && blank; ++i)
            blank = isBlank(m_data[i]);
        if (blank) {
            m_pos = first.next;
            ++m_lineNumber;
            continue;
        }
        parseHead(first, p);
        p.line = m_lineNumber;

        // Where the property's lines end.
        qsizetype pos = first.next;
        qsizetype lastEnd = first.end;
        qsizetype lines = 1;
        while (pos < m_data.size()) {
            const Line n = lineAt(pos);
            const QByteArrayView text = m_data.sliced(n.start, n.end - n.start);
            // A line starting with a blank continues the property, as folding requires.
            bool goesOn = !text.isEmpty() && isBlank(text.front());
            // In quoted-printable, a '=' ending the previous line is a soft break, so the next
            // line goes on. END:VCARD is excepted, so a final '=' cannot swallow the card's end.
            // lastEnd > m_valueStart makes sure the '=' lies in the value, not in the head.
            if (!goesOn && m_encoding == TransferEncoding::QuotedPrintable && lastEnd > m_valueStart
                && m_data[lastEnd - 1] == '=')
                goesOn = !sameName(blankTrimmed(text), "END:VCARD");
            // A base64 body may go on in unindented lines: any non-empty line without ':' or ';'
            // counts as part of it, while an empty line ends it.
            if (!goesOn && m_encoding == TransferEncoding::Base64 && !text.isEmpty())
                goesOn = !text.contains(':') && !text.contains(';');
            if (!goesOn)
                break;
            pos = n.next;
            lastEnd = n.end;
            ++lines;
        }
        // Lets value() return a view without copying when the property has one line.
        m_singleLine = lines == 1;
        m_propertyEnd = pos;
        m_pos = pos;
        // Advanced by all the property's lines, so the next property gets its right line number.
        m_lineNumber += lines;
        m_firstLineEnd = first.end;
        return true;
    }
}

QByteArrayView Scanner::value()
{
    // A single line is returned as a view into the data.
    if (m_singleLine)
        return m_data.sliced(m_valueStart, m_firstLineEnd - m_valueStart);
    m_scratch.clear();
    m_scratch.append(m_data.sliced(m_valueStart, m_firstLineEnd - m_valueStart));
    // Starts at the second line, the first being in m_scratch already.
    qsizetype pos = lineAt(m_valueStart).next;
    while (pos < m_propertyEnd) {
        const Line n = lineAt(pos);
        const QByteArrayView text = m_data.sliced(n.start, n.end - n.start);
        // A soft break drops the '=' and joins the next line whole, leading blanks included; a
        // folded line loses only its first blank; a base64 line is joined as it is.
        if (m_encoding == TransferEncoding::QuotedPrintable && m_scratch.endsWith('=')) {
            m_scratch.chop(1); // a soft line break
            m_scratch.append(text);
        } else if (!text.isEmpty() && isBlank(text.front())) {
            m_scratch.append(text.sliced(1));
        } else {
            m_scratch.append(text);
        }
        pos = n.next;
    }
    // A view into m_scratch, valid until value() runs again.
    return m_scratch;
}

} // namespace customers::vcard
