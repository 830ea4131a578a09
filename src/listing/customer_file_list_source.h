#pragma once
// The customer file as the list shows it right after opening: one row per
// record in file order, column 0 empty, column c the record's field c - 1
// (trimmed), the columns' captions in a UI language and their default widths.
// Rows are split from the store's lines when they are asked for, so a file of
// half a million records is never copied into cells.
#include "customers/customer_store.h"
#include "listing/customer_list_columns.h"
#include "listing/list_print_source.h"

#include <QStringList>

namespace listing {

class CustomerFileListSource final : public ListPrintSource {
public:
    // The store is not owned and must outlive the source.
    CustomerFileListSource(const customers::CustomerStore& store, int language);

    int columnCount() const override;
    QString columnCaption(int column) const override;
    int columnWidth(int column) const override;
    QString columnSample(int column) const override { return customerListPrintSample(column); }
    qsizetype rowCount() const override;
    QString cellText(qsizetype row, int column) const override;

private:
    const customers::CustomerStore& m_store;
    int m_language;
    // The fields of the row asked for last: a row is asked for cell by cell.
    mutable qsizetype m_cachedRow = -1;
    mutable QStringList m_cachedFields;
};

} // namespace listing
