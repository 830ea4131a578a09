#pragma once
// Searching the customer list for a field value, row after row in display
// order: a row matches when one of its cells from the customer number to the
// city equals the text as a whole (telephone, mobile and fax are not
// searched), with or without regard to case (only A-Z fold).
#include <QString>

namespace listing {

class CustomerRows;

// Process-wide: where the next search begins; 0 at every showing and after
// every search that found nothing.
extern qsizetype SearchStart;

enum class SearchOutcome {
    Ignored,          // the text is blank
    Found,            // row holds the match; SearchStart is the row after it
    NotFound,         // nothing, searching from the first row
    NoFurtherMatches, // nothing after an earlier match (or past the last row)
};

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::Ignored;
    qsizetype row = -1;
};

// FindNextMatch: searches from SearchStart and moves it on.
SearchResult findNextMatch(const CustomerRows& rows, const QString& text, bool matchCase);

} // namespace listing
