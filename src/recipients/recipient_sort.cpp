/*
 * Applies the header-click rules to the sort block. headerPressed uses the reverseNext flags to
 * choose between SortByColumn and ShowReversed, and updates markedColumn, which the model reads to
 * place the arrow. SortByColumn builds one collation key per block row, stable-sorts an index
 * order by those keys, and passes each run of equal keys to orderTies. It then applies the order
 * through RecipientTable::permuteTop, so whole rows move together with their numbers. ShowReversed
 * applies a reversed index order to the block as it stands.
 */
#include "recipients/recipient_sort.h"

#include "common/trimmed.h"
#include "platform/date_format.h"
#include "platform/errors.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>

namespace recipients {

namespace {

constexpr int kSentColumn = 6;

// With numeric mode off, digits are compared one character at a time, so "10" sorts before "9".
QCollator caseInsensitiveCollator()
{
    QCollator collator(platform::datefmt::locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

// The row's whole content, for ordering rows with equal keys.
QString rowText(const RecipientTable& table, int row)
{
    // The row number comes first, then each data cell, all separated by LF. This text is used only
    // to order rows whose keys are equal.
    QString text = table.cell(0, row);
    for (int c = 1; c <= kDataColumns; ++c) {
        text += QLatin1Char('\n');
        text += table.cellView(c, row);
    }
    return text;
}

// Orders order[first..last) (rows with equal keys) by row number text, then
// by the whole row under the collation.
template <class NumberText>
void orderTies(const RecipientTable& table, const QCollator& collator, std::vector<int>& order, size_t first,
               size_t last, const NumberText& numberText)
{
    // The first pass compares the number texts as plain QStrings, so ties numbered "2" and "10"
    // end up with "10" first. Only rows whose number texts are also equal, such as two empty
    // numbers, go on to the collated whole-row comparison.
    std::vector<std::pair<QString, int>> numbers;
    numbers.reserve(last - first);
    for (size_t i = first; i < last; ++i)
        numbers.emplace_back(numberText(order[i]), order[i]);
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = first; i < last; ++i)
        order[i] = numbers[i - first].second;
    for (size_t a = first; a < last;) {
        size_t b = a + 1;
        while (b < last && numbers[b - first].first == numbers[a - first].first)
            ++b;
        if (b - a > 1) {
            std::vector<std::pair<QCollatorSortKey, int>> rest;
            rest.reserve(b - a);
            for (size_t i = a; i < b; ++i)
                rest.emplace_back(collator.sortKey(rowText(table, order[i] + 1)), order[i]);
            std::stable_sort(rest.begin(), rest.end(),
                             [](const auto& x, const auto& y) { return x.first.compare(y.first) < 0; });
            for (size_t i = a; i < b; ++i)
                order[i] = rest[i - a].second;
        }
        a = b;
    }
}

} // namespace

void SortState::reset()
{
    sorted = false;
    reversed = false;
    reverseNext.fill(false);
}

namespace {

QString sentKey(const platform::datefmt::DateReader& reader, QStringView cell)
{
    const QString text = common::trimmed(cell);
    const std::optional<platform::datefmt::WallClock> moment = reader.read(text);
    // An unreadable or invalid date throws and names the trimmed text.
    if (!moment || !moment->date.isValid())
        throw platform::ConvertError::notADate(text);
    // The key has a fixed width with the largest unit first, so text order matches time order.
    return QDateTime(moment->date, moment->time).toString(QStringLiteral("yyyyMMddhhmmss"));
}

} // namespace

QString sentSortKey(QStringView cell)
{
    // Creates a fresh reader on each call. SortByColumn instead creates one reader and uses it for
    // every row.
    return sentKey(platform::datefmt::DateReader(), cell);
}

void SortByColumn(RecipientTable& table, SortState& state, int column)
{
    state.sorted = true;
    state.reversed = false;
    const int n = table.sortBlockSize();
    // An empty block clears the flags, so there is nothing to reverse afterwards.
    if (n == 0) {
        state.reset();
        return;
    }
    const QCollator collator = caseInsensitiveCollator();
    std::optional<platform::datefmt::DateReader> dates;
    if (column == kSentColumn)
        dates.emplace();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    for (int row = 1; row <= n; ++row) {
        QString key;
        // The row-number key is the number's text, untrimmed.
        if (column == 0)
            key = table.cell(0, row);
        else if (column == kSentColumn)
            key = sentKey(*dates, table.cellView(column, row));
        else
            key = common::trimmed(table.cellView(column, row));
        keys.push_back(collator.sortKey(key));
    }
    // The order holds 0-based block indices, so index i is grid row i + 1.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    // Runs of equal keys in order of the rows' whole content, the row number
    // (as text) first: digits collate as they compare, so that part needs no
    // collation, and the other cells only decide between equal numbers.
    const auto sameKey = [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) == 0; };
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t first = 0; first < order.size();) {
        size_t last = first + 1;
        while (last < order.size() && sameKey(order[first], order[last]))
            ++last;
        if (last - first > 1)
            runs.emplace_back(first, last);
        first = last;
    }
    // The keys are done with: their memory goes before the ties are ordered.
    std::vector<QCollatorSortKey>().swap(keys);
    const auto numberText = [&](int i) { return table.cell(0, i + 1); };
    for (const auto& [first, last] : runs)
        orderTies(table, collator, order, first, last, numberText);
    // Nothing is moved until every key has been built, so a date that throws leaves the rows in
    // their old order.
    table.permuteTop(order);
}

void ShowReversed(RecipientTable& table, SortState& state)
{
    state.reversed = true;
    const int n = table.sortBlockSize();
    // For example, n = 3 gives {2, 1, 0}. An empty block gives an empty order, which changes
    // nothing.
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        order[size_t(k)] = n - 1 - k;
    table.permuteTop(order);
}

ClickEffect headerPressed(RecipientTable& table, SortState& state, int column, bool leftButton)
{
    // Any press clears the marked column, and only a left click sets it again.
    state.markedColumn = -1;
    ClickEffect effect = ClickEffect::None;
    if (leftButton) {
        state.markedColumn = column;
        // The flag was set by the previous press on this header. Clearing it means the next left
        // click sorts again, so repeated left clicks alternate between sort and reverse. Column 0
        // never reverses.
        if (column >= 1 && column <= kDataColumns && state.reverseNext[size_t(column)]) {
            state.reverseNext[size_t(column)] = false;
            // Without a sort since the last reset there is nothing to reverse.
            if (!state.sorted)
                return ClickEffect::None;
            ShowReversed(table, state);
            return ClickEffect::Reversed;
        }
        SortByColumn(table, state, column);
        effect = ClickEffect::Sorted;
    }
    // Any button sets this, so a right click on a data header followed by a left click on the same
    // header shows the reversed order, provided a sort has happened.
    if (column >= 1 && column <= kDataColumns) {
        state.reverseNext.fill(false);
        state.reverseNext[size_t(column)] = true;
    }
    return effect;
}

void bodyPressed(SortState& state)
{
    state.markedColumn = -1;
}

} // namespace recipients
