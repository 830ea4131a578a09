/*
 * Holds the fixed table of the 16 list columns, built once on the first call and shared by every
 * caller by reference. Each entry carries both captions, a width, an alignment and a sort kind.
 * caption picks one of the two captions by language, and the print sample is derived from the sort
 * kind.
 */
#include "listing/customer_list_columns.h"

namespace listing {

QString CustomerListColumn::caption(int language) const
{
    return QString::fromUtf8(language == 0 ? german : english);
}

const std::array<CustomerListColumn, kCustomerListColumnCount>& customerListColumns()
{
    // A function-local static, so the table is initialised once, on the first call.
    static const std::array<CustomerListColumn, kCustomerListColumnCount> columns = {{
        {"", "", 10, false, SortKind::Text},
        {"KNr", "CNo", 50, true, SortKind::Text},
        {"Datum", "Date", 80, false, SortKind::Date},
        {"Anrede", "Title", 52, false, SortKind::Text},
        {"Name", "Name", 90, false, SortKind::Text},
        {"VName", "Prename", 60, false, SortKind::Text},
        {"Firmenname", "Company", 140, false, SortKind::Text},
        {"Email", "Email", 180, false, SortKind::Text},
        {"Strasse", "Street", 140, false, SortKind::Text},
        {"Nr", "No", 50, true, SortKind::Text},
        {"Land", "Country", 40, false, SortKind::Text},
        {"PLZ", "ZIP", 55, false, SortKind::Integer},
        {"Ort", "City", 100, false, SortKind::Text},
        {"Tel", "Tel", 110, false, SortKind::Text},
        {"Mobil", "Mobile phone", 110, false, SortKind::Text},
        {"Fax", "Fax", 110, false, SortKind::Text},
    }};
    return columns;
}

QString customerListPrintSample(int column)
{
    // Only the column whose sort kind is Date (Datum/Date) gets a sample; out-of-range columns get
    // none.
    if (column < 0 || column >= kCustomerListColumnCount || customerListColumns()[column].sortKind != SortKind::Date)
        return {};
    return QStringLiteral("00.00.0000"); // the digits of the print font are all as wide
}

} // namespace listing
