#pragma once
// The customer list's 16 columns: column 0 is a narrow empty column, columns
// 1 to 15 show the record's fields in file order. Widths are the initial
// on-screen widths in pixels; the sort kind is fixed per column.
#include <QString>

#include <array>

namespace listing {

enum class SortKind { Text, Integer, Date };

struct CustomerListColumn {
    const char* german;
    const char* english;
    int width;
    bool alignRight;
    SortKind sortKind;

    // The caption in a UI language (0 German, any other value English).
    QString caption(int language) const;
};

inline constexpr int kCustomerListColumnCount = 16;

// Column c >= 1 shows record field c - 1.
const std::array<CustomerListColumn, kCustomerListColumnCount>& customerListColumns();

// What must print whole in a column of the list printout: a date of the
// widest form ("dd.mm.yyyy") in the date column, nothing elsewhere.
QString customerListPrintSample(int column);

} // namespace listing
