#include "recipients/recipient_sort.h"

#include "app/trimmed.h"
#include "platform/date_format.h"
#include "platform/errors.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>

namespace recipients {

namespace {

constexpr int kSentColumn = 6;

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
    QString text = table.cell(0, row);
    for (int c = 1; c <= kDataColumns; ++c) {
        text += QLatin1Char('\n');
        text += table.cellView(c, row);
    }
    return text;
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
    const QString text = app::Trimmed(cell);
    const std::optional<platform::datefmt::WallClock> moment = reader.read(text);
    if (!moment || !moment->date.isValid())
        throw platform::ConvertError::notADate(text);
    return QDateTime(moment->date, moment->time).toString(QStringLiteral("yyyyMMddhhmmss"));
}

} // namespace

QString sentSortKey(QStringView cell)
{
    return sentKey(platform::datefmt::DateReader(), cell);
}

void SortByColumn(RecipientTable& table, SortState& state, int column)
{
    state.sorted = true;
    state.reversed = false;
    const int n = table.sortBlockSize();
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
        if (column == 0)
            key = table.cell(0, row);
        else if (column == kSentColumn)
            key = sentKey(*dates, table.cellView(column, row));
        else
            key = app::Trimmed(table.cellView(column, row));
        keys.push_back(collator.sortKey(key));
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    // Runs of equal keys in order of the rows' whole content.
    for (size_t first = 0; first < order.size();) {
        size_t last = first + 1;
        while (last < order.size() && keys[size_t(order[first])].compare(keys[size_t(order[last])]) == 0)
            ++last;
        if (last - first > 1) {
            std::vector<std::pair<QCollatorSortKey, int>> rest;
            rest.reserve(last - first);
            for (size_t i = first; i < last; ++i)
                rest.emplace_back(collator.sortKey(rowText(table, order[i] + 1)), order[i]);
            std::stable_sort(rest.begin(), rest.end(),
                             [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
            for (size_t i = first; i < last; ++i)
                order[i] = rest[i - first].second;
        }
        first = last;
    }
    table.permuteTop(order);
}

void ShowReversed(RecipientTable& table, SortState& state)
{
    state.reversed = true;
    const int n = table.sortBlockSize();
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        order[size_t(k)] = n - 1 - k;
    table.permuteTop(order);
}

ClickEffect headerPressed(RecipientTable& table, SortState& state, int column, bool leftButton)
{
    state.markedColumn = -1;
    ClickEffect effect = ClickEffect::None;
    if (leftButton) {
        state.markedColumn = column;
        if (column >= 1 && column <= kDataColumns && state.reverseNext[size_t(column)]) {
            ShowReversed(table, state);
            state.reverseNext[size_t(column)] = false;
            return ClickEffect::Reversed;
        }
        SortByColumn(table, state, column);
        effect = ClickEffect::Sorted;
    }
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
