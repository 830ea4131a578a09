/*
 * Presents the customer store to the list printout as rows and columns, reading each row from the
 * store only when one of its cells is asked for. The split fields of the last row read stay
 * cached, so the cell-by-cell calls for one row split its line only once.
 */
#include "listing/customer_file_list_source.h"

#include "common/record_fields.h"
#include "listing/customer_list_columns.h"

namespace listing {

CustomerFileListSource::CustomerFileListSource(const customers::CustomerStore& store, int language)
    : m_store(store)
    , m_language(language)
{
}

int CustomerFileListSource::columnCount() const
{
    return kCustomerListColumnCount;
}

QString CustomerFileListSource::columnCaption(int column) const
{
    return customerListColumns().at(column).caption(m_language);
}

int CustomerFileListSource::columnWidth(int column) const
{
    return customerListColumns().at(column).width;
}

qsizetype CustomerFileListSource::rowCount() const
{
    return m_store.recordCount();
}

QString CustomerFileListSource::cellText(qsizetype row, int column) const
{
    // Column 0 and out-of-range columns give an empty cell without touching the cache.
    if (column <= 0 || column >= kCustomerListColumnCount)
        return {};
    if (row != m_cachedRow) {
        const QString line = m_store.line(row + 1);
        m_cachedFields.clear();
        // The loop extracts 15 fields, one for each column after the first.
        for (int field = 0; field + 1 < kCustomerListColumnCount; ++field)
            m_cachedFields.append(common::ExtractField(line, field));
        m_cachedRow = row;
    }
    return m_cachedFields.at(column - 1);
}

} // namespace listing
