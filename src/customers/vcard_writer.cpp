#include "customers/vcard_writer.h"

#include "common/trimmed.h"
#include "customers/customer_store.h"
#include "customers/key_set.h"
#include "customers/product_files.h"
#include "customers/vcard_text.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"

#include <QHash>
#include <QUuid>

namespace customers::vcard {

namespace {

// The name space of the customers' UIDs (a version 5 UUID of the number).
const QUuid kUidNamespace(QStringLiteral("{6f1c2a7e-3b5d-4c8e-9a41-d2e7b0c5f934}"));

constexpr qsizetype kFlushBytes = 1 << 20;
constexpr qsizetype kMaxCachedDates = 20000;

void appendProperty(QByteArray& out, QByteArray& line, const char* head, QByteArrayView value)
{
    line.clear();
    line.append(head);
    line.append(value);
    appendFolded(out, line);
}

QByteArray escapedList(const QStringList& items)
{
    QByteArray out;
    for (const QString& item : items) {
        if (common::IsBlank(item))
            continue;
        if (!out.isEmpty())
            out += ',';
        out += escapeText(item);
    }
    return out;
}

// The date of entry as the card carries it: a date in the short date format
// of this system as YYYY-MM-DD, anything else as it stands.
QString cardDate(const QString& date, const platform::datefmt::DateReader& reader)
{
    const std::optional<platform::datefmt::WallClock> read = reader.read(date);
    if (read && read->time == QTime(0, 0) && platform::datefmt::formatShortDate(read->date) == date)
        return read->date.toString(Qt::ISODate);
    return date;
}

// Whether a text may be the short date of some day: the short date format
// writes digits, a minus sign and its own separators only. Reading the many
// texts that cannot be one (dates in another format) would be slow.
class ShortDateShape {
public:
    ShortDateShape()
    {
        const QLocale locale = platform::datefmt::locale();
        m_allowed = locale.negativeSign();
        for (const QChar c : platform::datefmt::shortDateFormat()) {
            if (c == u'd' || c == u'M' || c == u'y')
                continue;
            if (c.isLetter() || c == u'\'') {
                m_anyText = true; // names of days or months, quoted text
                return;
            }
            m_allowed += c;
        }
    }

    bool mayBeDate(QStringView text) const
    {
        if (m_anyText)
            return true;
        for (const QChar c : text)
            if (!c.isDigit() && !m_allowed.contains(c))
                return false;
        return true;
    }

private:
    QString m_allowed;
    bool m_anyText = false;
};

} // namespace

bool houseNumberFirst(const QString& country)
{
    static const QStringList countries{QStringLiteral("US"), QStringLiteral("USA"), QStringLiteral("GB"),
                                       QStringLiteral("UK"), QStringLiteral("CA"),  QStringLiteral("AU"),
                                       QStringLiteral("NZ"), QStringLiteral("IE")};
    return countries.contains(common::Trimmed(country), Qt::CaseInsensitive);
}

QByteArray customerUid(const QString& number, int occurrence)
{
    const QString name = occurrence <= 1 ? number : number + QStringLiteral("#%1").arg(occurrence);
    return "urn:uuid:" + QUuid::createUuidV5(kUidNamespace, name).toByteArray(QUuid::WithoutBraces);
}

void appendCard(QByteArray& out, const CustomerFields& raw, const QStringList& products, const QByteArray& uid)
{
    CustomerFields f;
    for (int k = 0; k < kFieldCount; ++k)
        f[k] = common::Trimmed(raw[k]);
    QByteArray line;
    out.append("BEGIN:VCARD\r\nVERSION:4.0\r\n");
    appendProperty(out, line, "UID:", uid);

    QString formatted = common::Trimmed(f[PosFirstName] + QLatin1Char(' ') + f[PosName]);
    for (const int fallback : {PosCompany, PosEmail, PosNumber})
        if (formatted.isEmpty())
            formatted = f[fallback];
    appendProperty(out, line, "FN:", escapeText(formatted));
    appendProperty(out, line, "N:",
                   escapeText(f[PosName]) + ';' + escapeText(f[PosFirstName]) + ";;" + escapeText(f[PosTitle]) + ';');
    if (!f[PosCompany].isEmpty())
        appendProperty(out, line, "ORG:", escapeText(f[PosCompany]));
    if (!f[PosEmail].isEmpty())
        appendProperty(out, line, "EMAIL:", escapeText(f[PosEmail]));

    const bool hasAddress = !(f[PosStreet].isEmpty() && f[PosHouseNumber].isEmpty() && f[PosCity].isEmpty()
                              && f[PosPostcode].isEmpty() && f[PosCountry].isEmpty());
    if (hasAddress) {
        const QString street = houseNumberFirst(f[PosCountry])
            ? common::Trimmed(f[PosHouseNumber] + QLatin1Char(' ') + f[PosStreet])
            : common::Trimmed(f[PosStreet] + QLatin1Char(' ') + f[PosHouseNumber]);
        appendProperty(out, line, "ADR;TYPE=work:",
                       ";;" + escapeText(street) + ';' + escapeText(f[PosCity]) + ";;" + escapeText(f[PosPostcode])
                           + ';' + escapeText(f[PosCountry]));
    }
    if (!f[PosPhone].isEmpty())
        appendProperty(out, line, "TEL;TYPE=work,voice:", escapeText(f[PosPhone]));
    if (!f[PosMobile].isEmpty())
        appendProperty(out, line, "TEL;TYPE=cell:", escapeText(f[PosMobile]));
    if (!f[PosFax].isEmpty())
        appendProperty(out, line, "TEL;TYPE=fax:", escapeText(f[PosFax]));
    if (const QByteArray categories = escapedList(products); !categories.isEmpty())
        appendProperty(out, line, "CATEGORIES:", categories);
    if (!f[PosNumber].isEmpty())
        appendProperty(out, line, "X-KTX-NUMBER:", escapeText(f[PosNumber]));
    if (!f[PosDate].isEmpty())
        appendProperty(out, line, "X-KTX-DATE:", escapeText(f[PosDate]));
    // Also when empty: then the street line holds no house number, even
    // where it ends with a number.
    if (hasAddress)
        appendProperty(out, line, "X-KTX-HOUSE-NUMBER:", escapeText(f[PosHouseNumber]));
    out.append("END:VCARD\r\n");
}

qsizetype exportCustomers(const CustomerStore& store, const std::vector<qint32>* order, const QString& dataFolder,
                          const QString& path)
{
    const QSet<QString> withProducts = numbersWithProductFiles(dataFolder);
    const platform::datefmt::DateReader dates;
    // A file holds a few thousand distinct dates of entry; reading one in a
    // format other than the short date format of now is slow.
    QHash<QString, QString> cardDates;
    const ShortDateShape shape;
    KeySet numbersSeen;
    QHash<QString, int> repeated; // numbers that several customers share: how many so far

    platform::AtomicFileWriter file(path);
    QByteArray out;
    out.reserve(kFlushBytes + 64 * 1024);
    const qsizetype count = order ? qsizetype(order->size()) : qMax<qsizetype>(0, store.lineCount() - 1);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype lineIndex = order ? qsizetype((*order)[size_t(i)]) : i + 1;
        CustomerFields fields = splitCustomerLine(store.line(lineIndex));
        for (QString& v : fields)
            v = common::Trimmed(v);
        const QString& number = fields[PosNumber];

        int occurrence = 1;
        if (!numbersSeen.insert(number))
            occurrence = repeated[number] = repeated.value(number, 1) + 1;
        QStringList products;
        if (withProducts.contains(number))
            products = readProductFile(dataFolder, number).value_or(QStringList());
        if (QString& date = fields[PosDate]; shape.mayBeDate(date)) {
            auto known = cardDates.constFind(date);
            if (known == cardDates.cend()) {
                if (cardDates.size() >= kMaxCachedDates)
                    cardDates.clear(); // dates with times of day: seldom the same twice
                known = cardDates.insert(date, cardDate(date, dates));
            }
            date = *known;
        }
        appendCard(out, fields, products, customerUid(number, occurrence));
        if (out.size() >= kFlushBytes) {
            file.write(out);
            out.resize(0); // keeps its memory for the next cards
        }
    }
    file.write(out);
    file.commit();
    return count;
}

} // namespace customers::vcard
