#include "customers/vcard_writer.h"

#include "common/trimmed.h"
#include "customers/customer_store.h"
#include "customers/key_set.h"
#include "customers/product_files.h"
#include "customers/vcard_text.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"

#include <QHash>
#include <QLocale>
#include <QUuid>

#include <array>

namespace customers::vcard {

namespace {

// The name space of the customers' UIDs (a version 5 UUID of the number).
const QUuid kUidNamespace(QStringLiteral("{6f1c2a7e-3b5d-4c8e-9a41-d2e7b0c5f934}"));

constexpr qsizetype kFlushBytes = 1 << 20;
constexpr qsizetype kMaxCachedDates = 20000;

// One content line at a time, built in a buffer kept from card to card.
class PropertyWriter {
public:
    explicit PropertyWriter(QByteArray& out)
        : m_out(out)
    {
    }
    PropertyWriter& start(const char* head)
    {
        m_line.resize(0);
        m_line.append(head);
        return *this;
    }
    PropertyWriter& raw(QByteArrayView bytes)
    {
        m_line.append(bytes);
        return *this;
    }
    PropertyWriter& text(QStringView value)
    {
        appendEscaped(m_line, value);
        return *this;
    }
    // Two trimmed texts joined by a blank, as one text trimmed.
    PropertyWriter& joined(QStringView first, QStringView second)
    {
        text(first);
        if (!first.isEmpty() && !second.isEmpty())
            m_line.append(' ');
        return text(second);
    }
    void end() { appendFolded(m_out, m_line); }

private:
    QByteArray& m_out;
    QByteArray m_line;
};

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

bool houseNumberFirst(QStringView country)
{
    static const char* const countries[] = {"US", "USA", "GB", "UK", "CA", "AU", "NZ", "IE"};
    const QStringView code = common::trimmedView(country);
    for (const char* name : countries)
        if (code.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray customerUid(const QString& number, int occurrence)
{
    const QString name = occurrence <= 1 ? number : number + QStringLiteral("#%1").arg(occurrence);
    return "urn:uuid:" + QUuid::createUuidV5(kUidNamespace, name).toByteArray(QUuid::WithoutBraces);
}

void appendCard(QByteArray& out, const CustomerFields& raw, const QStringList& products, const QByteArray& uid)
{
    std::array<QStringView, kFieldCount> f;
    for (int k = 0; k < kFieldCount; ++k)
        f[k] = common::trimmedView(raw[k]);
    PropertyWriter p(out);
    out.append("BEGIN:VCARD\r\nVERSION:4.0\r\n");
    p.start("UID:").raw(uid).end();

    p.start("FN:");
    if (!f[PosFirstName].isEmpty() || !f[PosName].isEmpty())
        p.joined(f[PosFirstName], f[PosName]);
    else
        p.text(!f[PosCompany].isEmpty() ? f[PosCompany] : !f[PosEmail].isEmpty() ? f[PosEmail] : f[PosNumber]);
    p.end();
    p.start("N:").text(f[PosName]).raw(";").text(f[PosFirstName]).raw(";;").text(f[PosTitle]).raw(";").end();
    if (!f[PosCompany].isEmpty())
        p.start("ORG:").text(f[PosCompany]).end();
    if (!f[PosEmail].isEmpty())
        p.start("EMAIL:").text(f[PosEmail]).end();

    const bool hasAddress = !(f[PosStreet].isEmpty() && f[PosHouseNumber].isEmpty() && f[PosCity].isEmpty()
                              && f[PosPostcode].isEmpty() && f[PosCountry].isEmpty());
    if (hasAddress) {
        p.start("ADR;TYPE=work:;;");
        if (houseNumberFirst(f[PosCountry]))
            p.joined(f[PosHouseNumber], f[PosStreet]);
        else
            p.joined(f[PosStreet], f[PosHouseNumber]);
        p.raw(";").text(f[PosCity]).raw(";;").text(f[PosPostcode]).raw(";").text(f[PosCountry]).end();
    }
    if (!f[PosPhone].isEmpty())
        p.start("TEL;TYPE=work,voice:").text(f[PosPhone]).end();
    if (!f[PosMobile].isEmpty())
        p.start("TEL;TYPE=cell:").text(f[PosMobile]).end();
    if (!f[PosFax].isEmpty())
        p.start("TEL;TYPE=fax:").text(f[PosFax]).end();
    bool anyProduct = false;
    for (const QString& item : products) {
        if (common::isBlank(item))
            continue;
        if (anyProduct)
            p.raw(",");
        else
            p.start("CATEGORIES:");
        p.text(item);
        anyProduct = true;
    }
    if (anyProduct)
        p.end();
    if (!f[PosNumber].isEmpty())
        p.start("X-KTX-NUMBER:").text(f[PosNumber]).end();
    if (!f[PosDate].isEmpty())
        p.start("X-KTX-DATE:").text(f[PosDate]).end();
    // Also when empty: then the street line holds no house number, even
    // where it ends with a number.
    if (hasAddress)
        p.start("X-KTX-HOUSE-NUMBER:").text(f[PosHouseNumber]).end();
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
            if (common::trimmedView(v).size() != v.size())
                v = common::trimmed(v);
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
