/*
 * Stores the data rows of the recipient grid, with grid row r (counted from 1) at m_rows[r - 1].
 * Grid row 0 has no storage. Each Row keeps its seven data cells in one string joined by ';',
 * together with the end offset of each cell, plus the number shown in column 0. Rows built from
 * file lines keep the line as it is. setCell rebuilds the whole row string. The rest of the file
 * covers the rules for loading, pasting, removing, sorting by permutation and producing list
 * lines.
 */
#include "recipients/recipient_table.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

#include <QtGlobal>

#include <algorithm>

namespace recipients {

// Each cell starts after the previous cell's separator, clamped to its own end. For example, "a;b"
// with ends {1,3,3,...} gives "a", "b", and then empty cells.
QStringView RecipientTable::Row::cell(int col) const
{
    const qint32 end = ends[size_t(col - 1)];
    const qint32 start = col == 1 ? 0 : std::min(ends[size_t(col - 2)] + 1, end);
    return QStringView(text).mid(start, end - start);
}

// Cells are read back by their offsets, so a ';' inside a value does not move the cells after it.
void RecipientTable::Row::setCells(const std::array<QString, kDataColumns>& cells)
{
    text.clear();
    for (int i = 0; i < kDataColumns; ++i) {
        if (i > 0)
            text += QLatin1Char(';');
        text += cells[size_t(i)];
        ends[size_t(i)] = qint32(text.size());
    }
}

RecipientTable::Row RecipientTable::Row::fromLine(const QString& line)
{
    // The line itself is kept (shared, not copied); fields after the seventh
    // stay in it unread, as a split into record slots ignores them.
    Row row;
    row.text = line;
    qsizetype pos = 0;
    for (int i = 0; i < kDataColumns; ++i) {
        // After the last field, pos passes the end of the line. The search is then skipped, and
        // every later cell ends at the line's end. For example, "x;y" gives ends {1,3,3,3,3,3,3}.
        qsizetype sep = pos <= line.size() ? line.indexOf(QLatin1Char(';'), pos) : -1;
        if (sep < 0)
            sep = line.size();
        row.ends[size_t(i)] = qint32(sep);
        pos = sep + 1;
    }
    return row;
}

// A negative start gives nothing, and 0 means the current row only. Otherwise both ends are
// clamped to 1..rowCount - 1 with to >= from. For example, (12, 5) with 10 rows gives {9, 9}.
std::optional<RowRange> removalRange(int vonZeile, int bisZeile, int rowCount, int currentRow)
{
    if (vonZeile < 0)
        return std::nullopt;
    if (vonZeile == 0)
        return RowRange{currentRow, currentRow};
    int from = std::max(vonZeile, 1);
    from = std::min(from, rowCount - 1);
    int to = std::min(bisZeile, rowCount - 1);
    to = std::max(to, from);
    return RowRange{from, to};
}

bool fitsListFormat(QStringView value)
{
    if (value.contains(QLatin1Char(';')))
        return false;
    // For example, "a\n" fits but "a\nb" does not.
    const auto breaks = [](QStringView v) { return v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')); };
    // A line break at either end is trimmed away on saving.
    return !breaks(value) || !breaks(common::trimmed(value));
}

RecipientTable::RecipientTable()
{
    clear();
}

RecipientTable::Row& RecipientTable::at(int row)
{
    Q_ASSERT(row >= 1 && row < rowCount());
    return m_rows[size_t(row - 1)];
}

const RecipientTable::Row& RecipientTable::at(int row) const
{
    Q_ASSERT(row >= 1 && row < rowCount());
    return m_rows[size_t(row - 1)];
}

void RecipientTable::setRowCount(int count)
{
    // Never keeps fewer than kMinRowCount grid rows. Otherwise the vector truncates or appends
    // empty rows.
    m_rows.resize(size_t(std::max(count, kMinRowCount) - 1));
}

QString RecipientTable::cell(int col, int row) const
{
    Q_ASSERT(col >= 0 && col < kColumnCount);
    const Row& r = at(row);
    if (col == 0)
        return r.number > 0 ? QString::number(r.number) : QString();
    return r.cell(col).toString();
}

QStringView RecipientTable::cellView(int col, int row) const
{
    Q_ASSERT(col >= 1 && col <= kDataColumns);
    return at(row).cell(col);
}

void RecipientTable::setCell(int col, int row, const QString& text)
{
    Q_ASSERT(col >= 0 && col < kColumnCount);
    Row& r = at(row);
    if (col == 0) {
        bool ok = false;
        const int n = text.toInt(&ok);
        // Text that is not a number, and any number of 0 or below, both store 0.
        r.number = ok && n > 0 ? n : 0;
        return;
    }
    // Every cell is copied out before setCells clears the text, because the views point into that
    // text.
    std::array<QString, kDataColumns> cells;
    for (int c = 1; c <= kDataColumns; ++c)
        cells[size_t(c - 1)] = c == col ? text : r.cell(c).toString();
    r.setCells(cells);
}

void RecipientTable::setRow(int row, const std::array<QString, kDataColumns>& cells)
{
    at(row).setCells(cells);
}

void RecipientTable::clear()
{
    m_rows.clear();
    m_rows.resize(kEmptyRowCount - 1);
}

void RecipientTable::numberRows()
{
    // Numbers follow storage position, so m_rows[i], which is grid row i + 1, gets number i + 1.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].number = qint32(i + 1);
}

int RecipientTable::countFilledRows() const
{
    int n = 0;
    for (const Row& r : m_rows) {
        if (common::isBlank(r.text))
            continue; // quick path for empty rows
        // A row that holds only separators is not skipped by the quick check, so each of its cells
        // is tested.
        for (int c = 1; c <= kDataColumns; ++c)
            if (!common::isBlank(r.cell(c))) {
                ++n;
                break;
            }
    }
    return n;
}

int RecipientTable::sortBlockSize() const
{
    int n = 0;
    for (const Row& r : m_rows) {
        // The block stops at the first row whose column 1 is exactly empty. A cell holding only a
        // space still counts as filled.
        if (r.cell(1).isEmpty())
            break;
        ++n;
    }
    return n;
}

void RecipientTable::clearRow(int row)
{
    // Resets the row number as well as the cells.
    at(row) = Row{};
}

void RecipientTable::deleteRow(int row)
{
    clearRow(row);
    // At least one stored row always remains.
    if (m_rows.size() > 1)
        m_rows.erase(m_rows.begin() + (row - 1));
}

void RecipientTable::deleteRows(int from, int to)
{
    Q_ASSERT(from >= 1 && from <= to && to < rowCount());
    const auto first = m_rows.begin() + (from - 1);
    const auto last = m_rows.begin() + to;
    if (qsizetype(m_rows.size()) == to - from + 1) {
        // The last data row is emptied, not removed.
        m_rows.erase(first + 1, last);
        m_rows.front() = Row{};
        return;
    }
    m_rows.erase(first, last);
}

void RecipientTable::insertRows(int row, int count)
{
    Q_ASSERT(row >= 1 && row <= rowCount() && count >= 0);
    // Inserted rows have number 0, so their column 0 shows empty.
    m_rows.insert(m_rows.begin() + (row - 1), size_t(count), Row{});
}

void RecipientTable::growNumbered(int count)
{
    const int before = rowCount();
    if (count <= before)
        return;
    setRowCount(count);
    // Grid row r gets number r, the same rule that numberRows follows.
    for (int r = before; r < count; ++r)
        at(r).number = qint32(r);
}

void RecipientTable::loadLines(const QStringList& lines)
{
    // Grows the table to hold one row per line but never shrinks it, so rows beyond the lines keep
    // their content.
    if (lines.size() + 1 >= rowCount())
        setRowCount(int(lines.size()) + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A blank line leaves the row at its position unchanged.
        if (common::isBlank(lines[i]))
            continue;
        const qint32 number = m_rows[size_t(i)].number;
        m_rows[size_t(i)] = Row::fromLine(lines[i]);
        m_rows[size_t(i)].number = number;
    }
    // Afterwards every stored row is numbered again by position.
    numberRows();
}

QStringList RecipientTable::buildListLines() const
{
    QStringList lines;
    for (int row : listRows())
        lines.append(listLine(row));
    return lines;
}

std::vector<int> RecipientTable::listRows() const
{
    // A row with an address gives a line that is not blank: joinRecordSlots
    // gives nothing only without one.
    std::vector<int> rows;
    // Only rows whose column 3 is not blank produce a line.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!common::isBlank(m_rows[i].cell(3)))
            rows.push_back(int(i) + 1);
    return rows;
}

QString RecipientTable::listLine(int row) const
{
    const Row& r = at(row);
    common::RecordSlots values;
    for (int c = 1; c <= kDataColumns; ++c)
        values[size_t(c - 1)] = r.cell(c).toString();
    return common::joinRecordSlots(values);
}

std::optional<CellPos> RecipientTable::firstUnfitCell() const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        if (common::isBlank(r.cell(3)))
            continue; // no line
        // Scans rows top to bottom and columns left to right, and only in rows that produce a
        // line.
        for (int c = 1; c <= kDataColumns; ++c)
            if (!fitsListFormat(r.cell(c)))
                return CellPos{c, int(i) + 1};
    }
    return std::nullopt;
}

int RecipientTable::countUnfitValues() const
{
    int n = 0;
    for (const Row& r : m_rows) {
        if (common::isBlank(r.cell(3)))
            continue;
        for (int c = 1; c <= kDataColumns; ++c)
            n += fitsListFormat(r.cell(c)) ? 0 : 1;
    }
    return n;
}

bool RecipientTable::duplicateColumn(int col, const QString& value)
{
    const QString v = common::trimmed(value);
    // n counts the filled rows anywhere in the table, and the value is written into grid rows
    // 1..n.
    const int n = countFilledRows();
    if (v.isEmpty() || n <= 0)
        return false;
    // Goes through setCell, so each of these rows has its text rebuilt.
    for (int row = 1; row <= n; ++row)
        setCell(col, row, v);
    return true;
}

namespace {

QList<QStringView> pastedLines(QStringView text)
{
    QList<QStringView> lines;
    // Splits at LF and drops the CR before each LF. One trailing empty line is dropped, and empty
    // text gives one empty line. For example, "a\tb\r\nc\r\n" gives "a\tb" and "c".
    for (QStringView line : text.tokenize(QLatin1Char('\n')))
        lines.append(line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        lines.append(QStringView());
    return lines;
}

} // namespace

int RecipientTable::pasteLastRow(int row, QStringView text)
{
    // For example, two lines pasted at row 4 end at row 5.
    return row + int(pastedLines(text).size()) - 1;
}

void RecipientTable::pasteText(int col, int row, QStringView text)
{
    Q_ASSERT(col >= 1 && col <= kDataColumns);
    const QList<QStringView> lines = pastedLines(text);
    // The count passed includes grid row 0, so rows up to row + lines - 1 exist afterwards.
    growNumbered(row + int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int c = col;
        // Values separated by tabs fill columns from col rightward. Values beyond column 7 are
        // dropped, and columns with no value keep their old cell.
        for (QStringView value : lines[i].tokenize(QLatin1Char('\t'))) {
            if (c > kDataColumns)
                break;
            setCell(c++, row + int(i), value.toString());
        }
    }
}

void RecipientTable::permuteTop(const std::vector<int>& order)
{
    // The order indexes the first order.size() stored rows. Rows below them are not touched.
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.push_back(std::move(m_rows[size_t(i)]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin());
}

} // namespace recipients
