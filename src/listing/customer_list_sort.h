#pragma once
// Sorting the customer list by a column.
//
// A header click picks the column and the direction (clickHeader); the rows
// are then compared by the column's sort kind:
//   text:    the locale's collation, case ignored ("Öztürk" before "Weiß");
//            a text before every longer text it begins
//   integer: decimal integers, anything else counts as 0
//   date:    the locale's short date with an optional time; a cell that is
//            none stops the sort with a ConvertError
// MyListCompare is that rule on two rows' cells as shown. sortRows sorts with
// the same rule on a key per row cached for the one sort, so half a million
// rows sort in well under a second.
#include "listing/customer_list_columns.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace listing {

class CustomerRows;

// Process-wide: the state outlives closing and reopening the list window.
extern int SortColumn;      // the column rows are compared by
extern int LastSortColumn;  // the column whose header was clicked last
extern bool SortDescending; // set at every showing, so the first click sorts ascending

// Steps 1 to 3 of a header click: the column becomes SortColumn; a second
// click on the same header turns the direction round, a click on another
// header sorts ascending.
void clickHeader(int column);

// The rule of a sort kind on two cells: negative, zero or positive for a
// before, equal to or after b (ascending). Throws ConvertError for a date
// cell that is not a date.
int compareCells(SortKind kind, QStringView a, QStringView b);

// Two rows (display positions) by SortColumn and SortDescending.
int MyListCompare(const CustomerRows& rows, qsizetype item1, qsizetype item2);

// The display order sorted by SortColumn and SortDescending; rows that
// compare equal keep their order. Throws ConvertError when the column holds
// dates and a cell is none.
std::vector<qint32> sortedOrder(const CustomerRows& rows);
// Puts the rows into that order (unchanged when it throws).
void sortRows(CustomerRows& rows);

// What the status bar says after a sort: the column's caption, a blank and
// the direction in words.
QString sortDescription(int column, bool descending, int language);

} // namespace listing
