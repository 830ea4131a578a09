#pragma once
// The customer list printed as a ruled table on landscape pages: a title, a
// date line with the page number out of the page count, the column captions
// in bold over a rule, and the rows in display order, one line of the rows'
// font apart; a text wider than its cell ends at a whole character with an
// ellipsis. Job title "Listview Print", one copy.
#include "listing/list_print_source.h"
#include "platform/print_canvas.h"

namespace listing {

inline constexpr char kListJobTitle[] = "Listview Print";

// Prints the whole source as one job on the target and returns its page
// count. `date` is today's date as the date line shows it. Throws AppError
// when the job cannot begin or end.
int PrintListView(platform::PrintTarget& target, const ListPrintSource& source, const QString& title,
                  const QString& date);

// The same with today's date in the locale's short date format.
int PrintListView(platform::PrintTarget& target, const ListPrintSource& source, const QString& title);

} // namespace listing
