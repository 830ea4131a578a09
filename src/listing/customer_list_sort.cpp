/*
 * Sorts the customer list by one column, using direction state shared across the process that
 * header clicks update. Two paths compare by the same rules. MyListCompare and compareCells
 * compare two cells as decoded text. sortedOrder instead builds one Keyed entry per row: an
 * integer, a date key or a collation sort key stored in a shared arena. It then stable-sorts those
 * entries and returns their record lines, which sortRows installs as the new display order.
 */
#include "listing/customer_list_sort.h"

#include "common/record_fields.h"
#include "listing/customer_rows.h"
#include "listing/liste_texts.h"
#include "platform/collation.h"
#include "platform/date_format.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <stdexcept>

namespace listing {

int SortColumn = 0;
int LastSortColumn = 0;
bool SortDescending = true;

void clickHeader(int column)
{
    SortColumn = column;
    // Clicking column 4 twice gives ascending, then descending; clicking column 5 next gives
    // ascending again.
    SortDescending = column == LastSortColumn ? !SortDescending : false;
    LastSortColumn = column;
}

namespace {

// The collation of the text columns: the locale's, as the recipient table sorts.
QLocale collationLocale()
{
    return platform::datefmt::locale();
}

// Text cells in the collation's order; cells it holds equal (case aside, or
// differing only in characters it ignores), the shorter first, so a text
// still comes before every longer text it begins.
int compareText(QStringView a, QStringView b)
{
    const platform::Collation collation(collationLocale());
    if (const int r = collation.compare(a, b))
        return r;
    // Only the shorter text comes first when the collation reports the two texts equal.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

uint codeOf(QChar c) { return c.unicode(); }
uint codeOf(char c) { return uchar(c); }

// [+-]digits within 64 bits; anything else is no integer.
template <class View>
std::optional<qint64> parseInteger(View text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (codeOf(text[i]) == '+' || codeOf(text[i]) == '-')) {
        negative = codeOf(text[i]) == '-';
        ++i;
    }
    // A sign with no digits, or empty text, is no integer.
    if (i == text.size())
        return std::nullopt;
    quint64 value = 0;
    // A negative value may reach 2^63, one more than the largest positive value.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size(); ++i) {
        const uint c = codeOf(text[i]);
        if (c < '0' || c > '9')
            return std::nullopt;
        // The value is tested before multiplying, so it can never pass the limit:
        // "9223372036854775808" fails without the minus sign and parses with it.
        if (value > (limit - (c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The subtraction wraps modulo 2^64, and the cast gives the negative number, so a value of
    // 2^63 yields the lowest qint64.
    return negative ? qint64(0 - value) : qint64(value);
}

qint64 integerValue(QStringView text)
{
    return parseInteger(text).value_or(0);
}

qint64 dateKey(const platform::datefmt::DateReader& reader, QStringView text)
{
    const auto moment = reader.read(text);
    if (!moment)
        throw platform::ConvertError::notADate(text.toString());
    return moment->sortKey();
}

// One row's key for one sort. Numbers live in `head`; a text's first eight
// sort key bytes are packed into `head` (missing ones 0, which no key byte
// is), so most comparisons end there, and the whole key is in the arena.
struct Keyed {
    quint64 head = 0;
    quint32 offset = 0;
    quint32 length = 0;     // of the key
    quint32 textLength = 0; // of the text, for texts the collation holds equal
    qint32 line = 0;
};

quint64 biased(qint64 value)
{
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFF…FF and 0
    // becomes 0x8000…00.
    return quint64(value) ^ (quint64(1) << 63);
}

const std::array<char16_t, 256>& ansiTable()
{
    static const std::array<char16_t, 256> table = [] {
        // The 256 byte-to-character mappings are computed once and reused for every text cell.
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = platform::codec::ansiToUnicode(uchar(b));
        return t;
    }();
    return table;
}

class KeyBuilder {
public:
    KeyBuilder(const CustomerRows& rows, int column)
        : m_rows(rows)
        , m_field(column - 1)
        , m_kind(customerListColumns()[size_t(column)].sortKind)
        , m_utf8(rows.store().storesUtf8())
        , m_collation(collationLocale())
    {
    }

    std::vector<Keyed> build()
    {
        const qsizetype n = m_rows.rowCount();
        std::vector<Keyed> keys(static_cast<size_t>(n));
        // The arena is reserved only for text keys, at about 24 bytes per row; it can still grow
        // beyond that.
        if (m_kind == SortKind::Text && m_field >= 0)
            m_arena.reserve(size_t(n) * 24);
        for (qsizetype i = 0; i < n; ++i) {
            Keyed& k = keys[size_t(i)];
            k.line = qint32(m_rows.recordLine(i));
            // Column 0 keeps every head at 0 with empty keys, so the stable sort leaves the order
            // unchanged.
            if (m_field < 0)
                continue; // the empty column: every row equal
            const QByteArrayView cell = common::extractFieldBytes(m_rows.storedLine(i), m_field);
            switch (m_kind) {
            case SortKind::Text: textKey(cell, k); break;
            case SortKind::Integer: k.head = biased(integerKey(cell)); break;
            // The date cell is decoded, then read by the shared reader; a cell that is not a date
            // throws and ends the build.
            case SortKind::Date: k.head = biased(dateKey(m_dates, m_rows.store().fromStored(cell))); break;
            }
        }
        return keys;
    }

    bool less(const Keyed& a, const Keyed& b) const
    {
        // The packed first eight key bytes decide most pairs; the full keys in the arena are
        // compared only on a tie, and the text length only after that.
        if (a.head != b.head)
            return a.head < b.head;
        const unsigned char* base = m_arena.data();
        if (const int r = platform::Collation::compareKeys(base + a.offset, a.length, base + b.offset, b.length))
            return r < 0;
        return a.textLength < b.textLength;
    }

private:
    qint64 integerKey(QByteArrayView cell) const
    {
        // Digits and signs are ASCII in both stored forms.
        return parseInteger(cell).value_or(0);
    }

    void textKey(QByteArrayView cell, Keyed& k)
    {
        const bool ascii = std::all_of(cell.begin(), cell.end(), [](char c) { return uchar(c) < 0x80; });
        // When the store is not UTF-8, or the cell is pure ASCII, each byte maps through the table
        // directly, with no UTF-8 decoding.
        if (!m_utf8 || ascii) {
            const auto& table = ansiTable(); // ASCII is the same in both
            m_text.resize(cell.size());
            QChar* out = m_text.data();
            for (qsizetype i = 0; i < cell.size(); ++i)
                out[i] = QChar(table[uchar(cell[i])]);
        } else {
            m_text = QString::fromUtf8(cell);
        }
        const size_t start = m_arena.size();
        m_collation.appendSortKey(m_text, m_arena);
        // Offsets and lengths are 32-bit, so an arena beyond that range throws instead of
        // truncating.
        if (m_arena.size() > std::numeric_limits<quint32>::max())
            throw std::length_error("customer list too large to sort");
        k.offset = quint32(start);
        k.length = quint32(m_arena.size() - start);
        k.textLength = quint32(m_text.size());
        // For example, key bytes 0x41 0x42 with a length of 2 pack into a head of
        // 0x4142000000000000.
        for (size_t i = 0; i < 8; ++i)
            k.head = (k.head << 8) | (i < k.length ? m_arena[start + i] : 0);
    }

    const CustomerRows& m_rows;
    const int m_field;
    const SortKind m_kind;
    const bool m_utf8;
    const platform::datefmt::DateReader m_dates;
    const platform::Collation m_collation;
    std::vector<unsigned char> m_arena; // the text cells' sort keys
    QString m_text;                     // the cell being keyed
};

} // namespace

int compareCells(SortKind kind, QStringView a, QStringView b)
{
    switch (kind) {
    case SortKind::Integer: {
        const qint64 x = integerValue(a);
        const qint64 y = integerValue(b);
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    case SortKind::Date: {
        // A fresh reader is created for each call, so this path shares no state.
        const platform::datefmt::DateReader reader;
        const qint64 x = dateKey(reader, a);
        const qint64 y = dateKey(reader, b);
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    case SortKind::Text:
        break;
    }
    return compareText(a, b);
}

int MyListCompare(const CustomerRows& rows, qsizetype item1, qsizetype item2)
{
    QString a = rows.cellText(item1, SortColumn);
    QString b = rows.cellText(item2, SortColumn);
    // For descending order the two cells are swapped, so compareCells stays ascending.
    if (SortDescending)
        std::swap(a, b);
    if (SortColumn < 0 || SortColumn >= kCustomerListColumnCount)
        return 0;
    return compareCells(customerListColumns()[size_t(SortColumn)].sortKind, a, b);
}

std::vector<qint32> sortedOrder(const CustomerRows& rows)
{
    // An invalid column, or fewer than two rows, returns the current order unchanged.
    if (SortColumn < 0 || SortColumn >= kCustomerListColumnCount || rows.rowCount() < 2)
        return rows.order();
    KeyBuilder builder(rows, SortColumn);
    std::vector<Keyed> keys = builder.build();
    // Swapping the arguments of less reverses the order. Keys are built in display order, so equal
    // rows keep their current relative order in both directions.
    if (SortDescending)
        std::stable_sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) { return builder.less(b, a); });
    else
        std::stable_sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) { return builder.less(a, b); });
    std::vector<qint32> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].line;
    return order;
}

void sortRows(CustomerRows& rows)
{
    // If sortedOrder throws, setOrder is never reached, and the rows keep their old order.
    rows.setOrder(sortedOrder(rows));
}

QString sortDescription(int column, bool descending, int language)
{
    const ListeTexts texts = listeTexts(language);
    // For an unknown column the caption is empty, so the text starts with a blank.
    const QString caption = column >= 0 && column < kCustomerListColumnCount
                                ? customerListColumns()[size_t(column)].caption(language)
                                : QString();
    return caption + QLatin1Char(' ') + (descending ? texts.descending : texts.ascending);
}

} // namespace listing
