#pragma once
// Sorting the recipient table by a header click.
//
// The first left click on a header orders the sort block (the named rows at
// the top, RecipientTable::sortBlockSize) by that column, the next left click
// on the same header shows them in the reverse order, and so on. Keys are the
// cells trimmed, compared case-insensitively under the locale's collation;
// rows with equal keys are ordered by their whole content (row number first).
// The sent column (6) sorts as date and time. The row number travels with
// its row.
//
// The reversed order is made from the table as it stands, so rows below the
// block and edits made since the sort stay where the operator put them.
#include "recipients/recipient_table.h"

#include <array>

namespace recipients {

struct SortState {
    bool sorted = false;
    bool reversed = false;
    std::array<bool, kDataColumns + 1> reverseNext{}; // index 1..7 used
    int markedColumn = -1;                            // the header with the arrow

    // Clears the flags; the marked column stays.
    void reset();
    bool arrowOn(int column) const { return sorted && column == markedColumn; }
};

// What a press in the table did to the rows.
enum class ClickEffect { None, Sorted, Reversed };

// The click rule for a press on the header of column c (0..7), any button.
// A left click sorts or shows the reversed order; every press on a data
// column's header leaves only that column's reverse-next flag set. Throws
// ConvertError from a date sort (the rows keep their order).
ClickEffect headerPressed(RecipientTable& table, SortState& state, int column, bool leftButton);
// A press on a body cell: the arrow goes away, the flags stay.
void bodyPressed(SortState& state);

// Sorts the block by column c (0..7); an empty block resets the state.
// Throws ConvertError for a sent-column cell that is not a date and time.
void SortByColumn(RecipientTable& table, SortState& state, int column);
// Reverses the block as it stands now; without a sort since the last reset
// (an empty reversed copy) it changes nothing.
void ShowReversed(RecipientTable& table, SortState& state);

// The key of a sent-column cell: "yyyyMMddhhmmss" of the date and time it
// holds in the locale's short date and long time format; ConvertError when it
// is none.
QString sentSortKey(QStringView cell);

} // namespace recipients
