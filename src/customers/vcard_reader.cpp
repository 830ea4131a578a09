/*
 * Turns the properties the Scanner yields into customers. next() requires BEGIN:VCARD and hands
 * each property up to END to readProperty. readProperty keeps what the card says in a CardState
 * and decodes a value only when the property is one it uses. finishCard then maps that state onto
 * the record's fields through fieldValue and splitStreet. Decoding runs in two steps: text()
 * handles the transfer encoding and textOf() the character set. m_cards counts the cards begun, so
 * every ReadError names the card it arose in.
 */
#include "customers/vcard_reader.h"

#include "common/trimmed.h"
#include "customers/vcard_text.h"
#include "platform/date_format.h"
#include "platform/text_codec.h"

#include <QDate>
#include <QStringDecoder>

#include <climits>

namespace customers::vcard {

namespace {

using platform::TextEncoding;

// Reuses Property::isName for a case-blind compare of any bytes; upperB must already be upper
// case, since only `a` is upper-cased.
bool sameText(QByteArrayView a, const char* upperB)
{
    Property p;
    p.name = a;
    return p.isName(upperB);
}

// A value not listed here gives an empty text.
QString problemText(ReadProblem problem)
{
    switch (problem) {
    case ReadProblem::NotAVCard: return QStringLiteral("not a vCard (BEGIN:VCARD expected)");
    case ReadProblem::MissingEnd: return QStringLiteral("the card has no END:VCARD");
    case ReadProblem::NotAContentLine: return QStringLiteral("not a vCard line");
    case ReadProblem::BrokenQuotedPrintable: return QStringLiteral("broken quoted-printable");
    case ReadProblem::BrokenBase64: return QStringLiteral("broken base64");
    case ReadProblem::UnknownCharset: return QStringLiteral("unknown character set");
    case ReadProblem::BinaryData: return QStringLiteral("binary data");
    case ReadProblem::ValueTooLong: return QStringLiteral("value longer than 64 KB");
    case ReadProblem::NoCards: return QStringLiteral("no vCard in the file");
    }
    return {};
}

QString englishMessage(ReadProblem problem, qsizetype card, qsizetype line, const QString& detail)
{
    QString where;
    if (card > 0)
        where = QStringLiteral("card %1, line %2: ").arg(card).arg(line);
    else if (line > 0)
        where = QStringLiteral("line %1: ").arg(line);
    return where + problemText(problem) + (detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail));
}

// The components of a structured value, still escaped; missing ones empty.
QList<QStringView> components(const QString& value, int count)
{
    // The pieces are views into `value`, so the caller keeps that string alive, as readProperty
    // does by naming the decoded value before splitting it.
    QList<QStringView> pieces;
    pieces.reserve(count);
    splitEscaped(pieces, value, QLatin1Char(';'));
    // Pads with empty views and drops extra components, so callers may index up to count - 1:
    // "Doe;John" with count 5 gives Doe, John and three empty pieces.
    pieces.resize(count);
    return pieces;
}

QStringList unescapedComponents(const QString& value, int count)
{
    QStringList out;
    for (const QStringView piece : components(value, count))
        out << unescape(piece);
    return out;
}

// A component that may hold a list ("Philip,Paul"): its items joined by blanks.
QString listComponent(QStringView component)
{
    // Without a backslash or a comma the component needs neither splitting nor unescaping.
    if (!component.contains(QLatin1Char('\\')) && !component.contains(QLatin1Char(',')))
        return common::trimmed(component); // one item, nothing escaped
    QStringList items;
    // Items are unescaped and trimmed one by one and empty ones dropped, so "Philip,,Paul" gives
    // "Philip Paul".
    for (const QStringView item : splitEscaped(component, QLatin1Char(',')))
        if (const QString t = common::trimmed(unescape(item)); !t.isEmpty())
            items << t;
    return items.join(QLatin1Char(' '));
}

char upperFirst(QByteArrayView name)
{
    // Only the first byte, upper-cased in ASCII, picks readProperty's case; an empty name gives
    // '\0', which matches no case.
    const char c = name.isEmpty() ? '\0' : name.front();
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// "YYYY-MM-DD", and with `basic` also "YYYYMMDD"; a time after 'T' is left out.
std::optional<QDate> isoDate(QStringView text, bool basic)
{
    // A hyphen counts only right after the fourth or sixth digit, and any other character rejects
    // the text. The hyphened form needs exactly two hyphens and the basic form none, so a single
    // or doubled hyphen fails.
    QString digits;
    qsizetype hyphens = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('T'))
            break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (c == QLatin1Char('-') && (digits.size() == 4 || digits.size() == 6))
            ++hyphens;
        else
            return std::nullopt;
    }
    // Both forms need exactly eight digits.
    if (digits.size() != 8 || (hyphens != 2 && !(basic && hyphens == 0)))
        return std::nullopt;
    const QDate d(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    // Digits that form no real day, such as month 13, give nullopt rather than some other date.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

// What one card has said so far.
struct Reader::CardState {
    QString family, given, prefix;
    bool hasName = false; // an N property, even an empty one
    QString formatted;
    QString organisation;
    QString email;
    // With INT_MAX any PREF of a later EMAIL is lower; the first non-blank EMAIL is taken anyway,
    // because the email is still empty.
    int emailPref = INT_MAX;
    // Empty until an ADR is taken; then always 7 entries, of which finishCard reads street 2, city
    // 3, postcode 5 and country 6.
    QStringList address; // 7 components
    bool addressIsWork = false;
    QString phone, mobile, fax;
    bool phoneIsWork = false;
    QStringList products;
    QString number, date, created;
    // nullopt when the card has no X-KTX-HOUSE-NUMBER; an empty string differs, as splitStreet
    // then keeps the whole line as street.
    std::optional<QString> houseNumber;
};

// The message is built in English from the same parts that are kept for callers to read.
ReadError::ReadError(ReadProblem problem, qsizetype card, qsizetype line, const QString& detail)
    : platform::AppError(englishMessage(problem, card, line, detail))
    , m_problem(problem)
    , m_card(card)
    , m_line(line)
    , m_detail(detail)
{
}

Reader::Reader(QByteArrayView data)
    : m_scanner(data)
{
}

QString Reader::text(const Property& p, QByteArrayView raw) const
{
    // Every error names the current card, the property's line and its name.
    const auto fail = [&](ReadProblem problem) {
        return ReadError(problem, m_cards, p.line, QString::fromLatin1(p.name));
    };
    // Both checks run on the raw, still encoded bytes. The size therefore counts encoded bytes,
    // and control bytes produced by quoted-printable or base64 pass here; fieldValue later turns
    // such characters into blanks in the fields it builds.
    if (raw.size() > kMaxValueBytes)
        throw fail(ReadProblem::ValueTooLong);
    for (const char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\r')
            throw fail(ReadProblem::BinaryData);
    }
    QByteArray bytes;
    switch (p.encoding) {
    case TransferEncoding::QuotedPrintable: {
        std::optional<QByteArray> decoded = decodeQuotedPrintable(raw);
        if (!decoded)
            throw fail(ReadProblem::BrokenQuotedPrintable);
        bytes = std::move(*decoded);
        break;
    }
    case TransferEncoding::Base64: {
        // Bytes up to ' ' are dropped, as the joined value may still hold blanks and CRs of
        // indented lines; fromBase64Encoding then fails on anything else that is not base64.
        QByteArray compact;
        for (const char c : raw)
            if (static_cast<unsigned char>(c) > ' ')
                compact += c;
        auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw fail(ReadProblem::BrokenBase64);
        bytes = *decoded;
        break;
    }
    case TransferEncoding::None:
        // Without a transfer encoding the raw view goes on uncopied.
        return textOf(p, raw);
    }
    return textOf(p, bytes);
}

QString Reader::textOf(const Property& p, QByteArrayView bytes) const
{
    // No charset, or UTF-8, means UTF-8 when the bytes are valid; otherwise the bytes are read as
    // ANSI text.
    const QByteArrayView charset = common::trimmedView(p.charset);
    if (charset.isEmpty() || sameText(charset, "UTF-8") || sameText(charset, "UTF8")) {
        if (platform::codec::utf8Shape(bytes) != platform::Utf8Shape::Invalid)
            return QString::fromUtf8(bytes);
        return platform::codec::decode(bytes, TextEncoding::Ansi); // as old programs on Windows write
    }
    if (sameText(charset, "US-ASCII") || sameText(charset, "ASCII") || sameText(charset, "ISO-8859-1")
        || sameText(charset, "LATIN1") || sameText(charset, "WINDOWS-1252") || sameText(charset, "CP1252"))
        return platform::codec::decode(bytes, TextEncoding::Ansi);
    // The charset is a view without a terminating NUL, so it is copied to hand QStringDecoder a C
    // string; a name Qt does not know throws UnknownCharset with that name as detail.
    QStringDecoder decoder(QByteArray(charset.data(), charset.size()).constData());
    if (!decoder.isValid())
        throw ReadError(ReadProblem::UnknownCharset, m_cards, p.line, QString::fromLatin1(charset));
    return decoder.decode(bytes);
}

bool Reader::next(CardCustomer& out)
{
    // Before the first card a scan fault counts as NotAVCard for the file as a whole (card 0).
    // False here means no further card, and blank lines between cards never arrive because the
    // scanner skips them.
    Property p;
    try {
        if (!m_scanner.next(p))
            return false;
    } catch (const ScanError& e) {
        throw ReadError(ReadProblem::NotAVCard, 0, e.line());
    }
    // END:VCARD, or any property other than BEGIN:VCARD, between cards is refused as well.
    if (!p.isName("BEGIN") || !sameText(common::trimmedView(m_scanner.value()), "VCARD"))
        throw ReadError(ReadProblem::NotAVCard, 0, p.line);
    // Counted before the properties are read, so faults inside the card name it; the first card is
    // 1.
    ++m_cards;
    const qsizetype beginLine = p.line;
    CardState s;

    for (;;) {
        bool more = false;
        try {
            more = m_scanner.next(p);
        } catch (const ScanError& e) {
            throw ReadError(ReadProblem::NotAContentLine, m_cards, e.line());
        }
        // End of data or a BEGIN inside a card both mean its END is missing; the error points back
        // to the card's BEGIN line.
        if (!more || p.isName("BEGIN"))
            throw ReadError(ReadProblem::MissingEnd, m_cards, beginLine);
        // END closes the card whatever its value says.
        if (p.isName("END"))
            break;
        readProperty(p, s);
    }
    finishCard(s, out);
    out.card = m_cards;
    out.line = beginLine;
    return true;
}

void Reader::readProperty(const Property& p, CardState& s)
{
    // Decoded only on demand, so faults in values the import does not use, for instance an unknown
    // charset on another property, never stop the reading.
    const auto value = [&] { return text(p, m_scanner.value()); };
    // Dispatching on the first letter spares full name compares for most properties; a name
    // matching no case falls to default.
    switch (upperFirst(p.name)) {
    case 'N':
        // A later N overwrites an earlier one. Its components are family, given, additional,
        // prefix and suffix. Additional names join the given name, after a blank only when there
        // is one; the suffix is not used.
        if (p.isName("N")) {
            const QString all = value();
            const QList<QStringView> c = components(all, 5);
            s.hasName = true;
            s.family = listComponent(c[0]);
            s.given = listComponent(c[1]);
            if (const QString more = listComponent(c[2]); !more.isEmpty())
                s.given += (s.given.isEmpty() ? QString() : QStringLiteral(" ")) + more;
            s.prefix = listComponent(c[3]);
        }
        break;
    case 'F':
        // The first FN and the first ORG are kept; later ones are not even decoded.
        if (p.isName("FN") && s.formatted.isEmpty())
            s.formatted = unescape(value());
        break;
    case 'O':
        if (p.isName("ORG") && s.organisation.isEmpty())
            s.organisation = unescapedComponents(value(), 1).value(0);
        break;
    case 'E':
        // A later EMAIL replaces the kept one only with a strictly lower pref, so among equal
        // prefs the first stays; blank addresses are ignored.
        if (p.isName("EMAIL") && (s.email.isEmpty() || p.pref < s.emailPref)) {
            const QString email = unescape(value());
            if (!common::isBlank(email)) {
                s.email = email;
                s.emailPref = p.pref;
            }
        }
        break;
    case 'A':
        // The first ADR is taken and replaced once by the first later one marked WORK; once a work
        // address is kept, no later ADR is decoded.
        if (p.isName("ADR") && (s.address.isEmpty() || (!s.addressIsWork && (p.types & TypeWork)))) {
            s.address = unescapedComponents(value(), 7);
            s.addressIsWork = p.types & TypeWork;
        }
        break;
    case 'T':
        if (p.isName("TEL")) {
            QString number = unescape(value());
            // With VALUE=uri the number may come as a tel: link, whose scheme is dropped.
            if (p.uri && number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            if (common::isBlank(number))
                break;
            // CELL wins over FAX and both win over the telephone, so a TEL marked CELL and WORK
            // fills only the mobile. Each slot keeps its first number, the telephone switching
            // once to the first WORK number.
            if (p.types & TypeCell) {
                if (s.mobile.isEmpty())
                    s.mobile = number;
            } else if (p.types & TypeFax) {
                if (s.fax.isEmpty())
                    s.fax = number;
            } else if (s.phone.isEmpty() || (!s.phoneIsWork && (p.types & TypeWork))) {
                s.phone = number;
                s.phoneIsWork = p.types & TypeWork;
            }
        }
        break;
    case 'C':
        // Every CATEGORIES property adds its items, each one product.
        if (p.isName("CATEGORIES")) {
            const QString all = value();
            for (const QStringView item : splitEscaped(all, QLatin1Char(','))) {
                // A product file's line may hold ';'.
                const QString product = fieldValue(unescape(item), Separators::Keep);
                if (!product.isEmpty())
                    s.products << product;
            }
        } else if (p.isName("CREATED")) {
            s.created = unescape(value());
        }
        break;
    case 'X':
        // As with CREATED, the last of each X-KTX property wins.
        if (p.isName("X-KTX-NUMBER"))
            s.number = unescape(value());
        else if (p.isName("X-KTX-DATE"))
            s.date = unescape(value());
        else if (p.isName("X-KTX-HOUSE-NUMBER"))
            s.houseNumber = fieldValue(unescape(value()));
        break;
    default:
        break;
    }
}

void Reader::finishCard(const CardState& s, CardCustomer& out) const
{
    // Clears every field first, so nothing of an earlier card stays in a reused record.
    CustomerFields& f = out.fields;
    f = CustomerFields{};
    f[PosNumber] = fieldValue(s.number);
    // Only the two keys are set; the card has still been read whole, so its faults were found.
    if (m_keysOnly) {
        f[PosEmail] = fieldValue(s.email);
        out.products.clear();
        return;
    }
    // The date comes from X-KTX-DATE as YYYY-MM-DD turned into the short date format. Else it is
    // X-KTX-DATE as written, else CREATED in either ISO form, any time after T ignored. Without
    // these the field stays empty.
    if (const std::optional<QDate> d = isoDate(common::trimmed(s.date), false))
        f[PosDate] = platform::datefmt::formatShortDate(*d);
    else if (!common::isBlank(s.date))
        f[PosDate] = fieldValue(s.date);
    else if (const std::optional<QDate> c = isoDate(common::trimmed(s.created), true))
        f[PosDate] = platform::datefmt::formatShortDate(*c);
    f[PosTitle] = fieldValue(s.prefix);
    f[PosName] = fieldValue(s.family);
    f[PosFirstName] = fieldValue(s.given);
    f[PosCompany] = fieldValue(s.organisation);
    // FN gives the name only without N and only when it differs from the company, so a card for a
    // company alone does not repeat the company as a name.
    if (!s.hasName) {
        const QString formatted = fieldValue(s.formatted);
        if (formatted != f[PosCompany])
            f[PosName] = formatted;
    }
    f[PosEmail] = fieldValue(s.email);
    // Index 2 is the street line, 3 the city, 5 the postcode and 6 the country; the PO box,
    // extended address and region are not used.
    if (!s.address.isEmpty()) {
        const auto [street, house] = splitStreet(fieldValue(s.address[2]), s.houseNumber);
        f[PosStreet] = street;
        f[PosHouseNumber] = house;
        f[PosCity] = fieldValue(s.address[3]);
        f[PosPostcode] = fieldValue(s.address[5]);
        f[PosCountry] = fieldValue(s.address[6]);
    }
    f[PosPhone] = fieldValue(s.phone);
    f[PosMobile] = fieldValue(s.mobile);
    f[PosFax] = fieldValue(s.fax);
    out.products = s.products;
}

QString fieldValue(const QString& value, Separators separators)
{
    QString text;
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
        // The lines of a value become the items of a list.
        qsizetype start = 0;
        // The loop runs one step past the end so the last piece is flushed, and the empty piece
        // between CR and LF is skipped. "Main St\r\n 2nd floor" gives "Main St, 2nd floor"; after
        // a piece ending in ',' only a blank is added.
        for (qsizetype i = 0; i <= value.size(); ++i) {
            if (i < value.size() && value[i] != QLatin1Char('\r') && value[i] != QLatin1Char('\n'))
                continue;
            const QString piece = common::trimmed(QStringView(value).sliced(start, i - start));
            start = i + 1;
            if (piece.isEmpty())
                continue;
            if (!text.isEmpty())
                text += text.endsWith(QLatin1Char(',')) ? QStringLiteral(" ") : QStringLiteral(", ");
            text += piece;
        }
    } else {
        // Most values hold nothing to replace: then no copy is made.
        bool replace = false;
        for (const QChar c : value) {
            const char16_t u = c.unicode();
            if ((u == ';' && separators == Separators::Replace) || (u < 0x20 && u != '\t'))
                replace = true;
        }
        // When nothing needs replacing and no blank is at either end, the value itself is
        // returned.
        if (!replace && common::trimmedView(value).size() == value.size())
            return value;
        text = value;
    }
    // After the multi-line branch no CR or LF is left, so this pass maps only ';' (with Replace)
    // and control characters other than tab.
    for (QChar& c : text) {
        if (c == QLatin1Char(';') && separators == Separators::Replace)
            c = QLatin1Char(',');
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return common::trimmed(text);
}

std::pair<QString, QString> splitStreet(const QString& line, const std::optional<QString>& houseNumber)
{
    const QChar blank = QLatin1Char(' ');
    // A house number carried by the card divides the line only when the line equals it, ends with
    // it or starts with it as a whole word; otherwise the guesses below still run.
    if (houseNumber) {
        const QString& h = *houseNumber;
        if (h.isEmpty())
            return {line, QString()};
        if (line == h)
            return {QString(), h};
        // Line "Main Street 12" with number "12" loses three characters, the blank and the number,
        // leaving "Main Street".
        if (line.endsWith(blank + h))
            return {common::trimmed(line.chopped(h.size() + 1)), h};
        if (line.startsWith(h + blank))
            return {common::trimmed(line.mid(h.size() + 1)), h};
    }
    // A line of several parts ("Street 1, 2nd floor") stays whole.
    if (line.contains(QLatin1Char(',')))
        return {line, QString()};
    // The last word is the number when it starts with a digit: "Main Street 12a" gives "Main
    // Street" and "12a"; lastBlank > 0 leaves a line opening with a blank to the next test.
    const qsizetype lastBlank = line.lastIndexOf(blank);
    if (lastBlank > 0 && lastBlank + 1 < line.size() && line[lastBlank + 1].isDigit())
        return {common::trimmed(line.left(lastBlank)), line.mid(lastBlank + 1)};
    const qsizetype firstBlank = line.indexOf(blank);
    // Otherwise a first word starting with a digit is the number: "12 Main Street" gives "Main
    // Street" and "12".
    if (firstBlank > 0 && line[0].isDigit())
        return {common::trimmed(line.mid(firstBlank + 1)), line.left(firstBlank)};
    return {line, QString()};
}

std::optional<QByteArray> utf16AsUtf8(QByteArrayView data)
{
    // mark is filled by detect, and the slice below starts the text there.
    qsizetype mark = 0;
    TextEncoding encoding = platform::codec::detect(data, &mark);
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) {
        // Without a mark, a file whose first two characters are B and E in UTF-16, the start of
        // BEGIN, is taken as little- or big-endian by where the zero bytes sit.
        if (data.startsWith(QByteArrayView("B\0E\0", 4)))
            encoding = TextEncoding::Utf16LE;
        else if (data.startsWith(QByteArrayView("\0B\0E", 4)))
            encoding = TextEncoding::Utf16BE;
        else
            return std::nullopt;
    }
    // Re-encoded as UTF-8, since the scanner works on single bytes.
    return platform::codec::decode(data.sliced(mark), encoding).toUtf8();
}

} // namespace customers::vcard
