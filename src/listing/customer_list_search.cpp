#include "listing/customer_list_search.h"

#include "common/record_fields.h"
#include "common/trimmed.h"
#include "listing/customer_rows.h"

#include <optional>

namespace listing {

qsizetype SearchStart = 0;

namespace {

constexpr int kSearchedFields = 12; // customer number to city

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// A-Z fold byte by byte: in both stored forms these bytes are those letters.
bool equalIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool rowMatches(QByteArrayView line, QByteArrayView needle, bool matchCase)
{
    qsizetype pos = 0;
    for (int k = 0; k < kSearchedFields; ++k) {
        const qsizetype hit = line.indexOf(';', pos);
        const QByteArrayView cell = common::extractFieldBytes(line.sliced(pos, (hit < 0 ? line.size() : hit) - pos), 0);
        if (matchCase ? cell == needle : equalIgnoringCase(cell, needle))
            return true;
        if (hit < 0)
            return false; // the missing cells are empty, the text is not
        pos = hit + 1;
    }
    return false;
}

} // namespace

SearchResult findNextMatch(const CustomerRows& rows, const QString& text, bool matchCase)
{
    if (common::isBlank(text))
        return {SearchOutcome::Ignored, -1};
    const qsizetype last = rows.rowCount() - 1;
    if (SearchStart < 0)
        SearchStart = 0;
    if (SearchStart > last) {
        SearchStart = 0;
        return {SearchOutcome::NoFurtherMatches, -1};
    }
    const qsizetype from = SearchStart;
    // A text the file's encoding cannot hold is in no cell.
    if (const std::optional<QByteArray> needle = rows.store().toStored(text)) {
        for (qsizetype i = from; i <= last; ++i) {
            if (rowMatches(rows.storedLine(i), *needle, matchCase)) {
                SearchStart = i + 1;
                return {SearchOutcome::Found, i};
            }
        }
    }
    SearchStart = 0;
    return {from == 0 ? SearchOutcome::NotFound : SearchOutcome::NoFurtherMatches, -1};
}

} // namespace listing
