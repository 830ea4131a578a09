/*
 * Backs the customer list with the file's stored bytes and a vector of record line numbers in
 * display order. fill loads the store and builds the identity order. cellText splits and decodes
 * one field on demand. setOrder swaps in an order built by sorting. The caption and width calls
 * feed the printout, and they prefer a window's live widths when a source is set.
 */
#include "listing/customer_rows.h"

#include "common/record_fields.h"
#include "platform/atomic_file.h"

#include <limits>
#include <numeric>
#include <stdexcept>

namespace listing {

void CustomerRows::clear()
{
    m_store.clear();
    // Swapping with an empty vector releases the capacity as well; clearing it would keep the
    // capacity.
    std::vector<qint32>().swap(m_order);
}

void CustomerRows::fill(const QString& customerFile)
{
    clear();
    // A missing file is not an error: the rows simply stay empty.
    if (!platform::fileExists(customerFile))
        return;
    m_store.load(customerFile);
    // A file holding only the header line, or nothing at all, gives no rows and releases the
    // loaded store.
    if (m_store.lineCount() < 2) {
        m_store.clear();
        return;
    }
    // Line numbers are stored as qint32, so a file beyond that count is refused.
    if (m_store.lineCount() > std::numeric_limits<qint32>::max())
        throw std::length_error("too many customer records for the list");
    m_order.resize(size_t(m_store.lineCount() - 1));
    // The order starts as 1, 2, 3 and so on: record lines in file order.
    std::iota(m_order.begin(), m_order.end(), 1); // line 0 is the header
}

QString CustomerRows::cellText(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 1 || column >= kCustomerListColumnCount)
        return {};
    // Only the field is decoded: ';' and the bytes trimming drops are the
    // same characters in both stored forms.
    return m_store.fromStored(common::extractFieldBytes(storedLine(row), column - 1));
}

void CustomerRows::setOrder(std::vector<qint32> order)
{
    // The same-size check holds only in debug builds.
    Q_ASSERT(order.size() == m_order.size());
    m_order = std::move(order);
}

QString CustomerRows::columnCaption(int column) const
{
    if (column < 0 || column >= kCustomerListColumnCount)
        return {};
    return customerListColumns()[size_t(column)].caption(m_language);
}

int CustomerRows::columnWidth(int column) const
{
    if (column < 0 || column >= kCustomerListColumnCount)
        return 0;
    // A width source set by a window overrides the table's initial width.
    return m_widthOf ? m_widthOf(column) : customerListColumns()[size_t(column)].width;
}

} // namespace listing
