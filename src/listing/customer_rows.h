#pragma once
// The customer list's rows: one row per record of the customer file, shown in
// a display order that sorting permutes.
//
// The rows keep the file's bytes as read (a CustomerStore) and a vector of
// record line numbers in display order; a row's cells are split from its line
// when they are asked for. Half a million customers cost the file's size and
// four bytes per row, not 7.5 million strings.
//
// The rows are also what the list printout reads (ListPrintSource): captions in
// the list's language and the columns' current widths.
#include "customers/customer_store.h"
#include "listing/customer_list_columns.h"
#include "listing/list_print_source.h"

#include <functional>
#include <vector>

namespace listing {

class CustomerRows : public ListPrintSource {
public:
    // Empties the rows; then, when the file exists and holds more than its
    // header line, one row per record in file order (FillCustomerList).
    // Throws FileError when the file cannot be read (the rows stay empty).
    void fill(const QString& customerFile);
    void clear(); // also gives the memory back

    qsizetype rowCount() const override { return qsizetype(m_order.size()); }
    // Column 0 is empty; column c >= 1 is field c - 1 of the row's record,
    // trimmed, empty where the line is short.
    QString cellText(qsizetype row, int column) const override;
    // The record's line in the customer file (1 = first record).
    qsizetype recordLine(qsizetype row) const { return m_order[size_t(row)]; }
    // The row's whole line in its stored form (see CustomerStore::lineBytes).
    QByteArrayView storedLine(qsizetype row) const { return m_store.lineBytes(recordLine(row)); }

    const customers::CustomerStore& store() const { return m_store; }
    // Record lines in display order; a new order must hold the same lines.
    const std::vector<qint32>& order() const { return m_order; }
    void setOrder(std::vector<qint32> order);

    // ---- What the printout reads ------------------------------------------
    int columnCount() const override { return kCustomerListColumnCount; }
    QString columnCaption(int column) const override;
    int columnWidth(int column) const override;
    QString columnSample(int column) const override { return customerListPrintSample(column); }
    // 0 German, any other value English.
    void setLanguage(int language) { m_language = language; }
    int language() const { return m_language; }
    // The widths on screen while a window shows the rows; without one the
    // columns' initial widths.
    void setWidthSource(std::function<int(int column)> widthOf) { m_widthOf = std::move(widthOf); }

private:
    customers::CustomerStore m_store;
    std::vector<qint32> m_order;
    int m_language = 0;
    std::function<int(int)> m_widthOf;
};

} // namespace listing
