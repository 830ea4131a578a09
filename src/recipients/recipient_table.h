#pragma once
// The recipient list editor's table without its window: a header row and
// data rows of eight cells, column 0 the row number and columns 1..7 the
// recipient columns Name, Vorname, Email, Thema, Textdatei, Gesendet, Anhang.
//
// Rows count from 1, as the operator sees them in the number column: row 0
// is the header, data rows are 1..rowCount()-1, and every accessor asserts
// that its row is one of them. (The editor's view model counts its rows from
// 0: model row r is table row r + 1.) Columns are 0..7. The table never has
// fewer than 2 rows.
//
// A row keeps its seven cells in one string with their end offsets, so a
// loaded line becomes a row without being copied or split into seven strings:
// 100 000 rows stay a few megabytes above the file's own size.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace recipients {

inline constexpr int kColumnCount = 8;    // the number column and seven data columns
inline constexpr int kDataColumns = 7;
inline constexpr int kEmptyRowCount = 19; // an empty list: header and 18 rows
inline constexpr int kMinRowCount = 2;    // header and one data row

// The rows a removal takes, from the row deletion dialog's answer
// (VonZeile, BisZeile): nullopt for a cancel (from -1); from 0 the current
// row; otherwise the range clamped to rows 1..rowCount-1, to not below from.
struct RowRange {
    int from = 0;
    int to = 0;
};
std::optional<RowRange> removalRange(int vonZeile, int bisZeile, int rowCount, int currentRow);

// Whether a value can stand in a list line as it is saved (trimmed): the
// list has no quoting, so a ';' would shift the columns after it and a CR or
// LF would split the row.
bool fitsListFormat(QStringView value);

struct CellPos {
    int col = 0;
    int row = 0;
};

class RecipientTable {
public:
    RecipientTable();

    int rowCount() const { return int(m_rows.size()) + 1; }
    // Grows with empty rows or drops rows at the end; never below 2.
    void setRowCount(int count);

    // col 0..7, row 1..rowCount()-1.
    QString cell(int col, int row) const;
    QStringView cellView(int col, int row) const; // data columns 1..7 only
    void setCell(int col, int row, const QString& text);
    // Cells 1..7 of a row at once; the number stays.
    void setRow(int row, const std::array<QString, kDataColumns>& cells);
    int number(int row) const { return at(row).number; } // 0: no number

    // Every cell of rows 1.. emptied, row numbers included; 19 rows (ClearGrid).
    void clear();
    // 1, 2, 3, ... into column 0 of every data row (NumberRows).
    void numberRows();
    // Rows, from 1 to the last, with a cell 1..7 not blank after trimming.
    int countFilledRows() const;
    // Rows 1..N whose Name cell is not empty (blanks count as not empty),
    // counted from the top: the block a sort orders.
    int sortBlockSize() const;

    void clearRow(int row);
    // DeleteGridRow without the current-row bookkeeping: empties the row, and
    // removes it when there is more than one data row.
    void deleteRow(int row);
    // Inserts `count` empty rows before `row` (row may be rowCount()).
    void insertRows(int row, int count);
    // Empty rows at the end up to `count` rows, each numbered.
    void growNumbered(int count);

    // LoadList steps 3 to 5: grows to lines + 1 when that is not less than
    // the row count; line i (not blank) fills columns 1..7 of row i + 1 as
    // split, untrimmed; blank lines leave their rows as they were; numbers.
    void loadLines(const QStringList& lines);
    // BuildListLines: one line per row with an e-mail address, in row order,
    // each seven trimmed values then eight empty fields, every field followed
    // by ';'.
    QStringList buildListLines() const;
    // The same one line at a time, for writing a long list without holding
    // all its lines: the rows that give a line, and the line of such a row.
    std::vector<int> listRows() const;
    QString listLine(int row) const;
    // The first cell, in row order, of a row that gives a line whose value
    // does not fit the list format; nullopt when every one fits.
    std::optional<CellPos> firstUnfitCell() const;
    // How many values of the rows that give a line do not fit it.
    int countUnfitValues() const;

    // Duplicate column: v (trimmed) into column `col` of rows 1..CountFilledRows.
    // False when nothing was written (v blank or no filled row).
    bool duplicateColumn(int col, const QString& value);

    // The removal of the row deletion dialog's range: rows from..to, both
    // already clamped to the table (1 <= from <= to <= rowCount()-1). Rows
    // below move up; when no data row would be left, one emptied row stays.
    void deleteRows(int from, int to);

    // Paste of clipboard text at (col, row): each line fills the column
    // downward from the row, tab-separated values the columns to the right
    // (up to column 7). A final line end makes no extra row. col 1..7.
    // The rows the paste needs (row + lines - 1), for growing the table first.
    static int pasteLastRow(int row, QStringView text);
    // The table grows as needed; rows it adds are numbered.
    void pasteText(int col, int row, QStringView text);

    // Reorders rows 1..order.size(): new row k+1 is old row order[k]+1.
    void permuteTop(const std::vector<int>& order);

private:
    struct Row {
        QString text;                         // the cells, in order, any separator between them
        std::array<qint32, kDataColumns> ends{}; // end offset of each cell in text
        qint32 number = 0;

        QStringView cell(int col) const; // 1..7
        void setCells(const std::array<QString, kDataColumns>& cells);
        static Row fromLine(const QString& line);
    };

    Row& at(int row);
    const Row& at(int row) const;

    std::vector<Row> m_rows; // data row r at index r - 1
};

} // namespace recipients
