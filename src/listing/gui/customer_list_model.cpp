/*
 * Shows the customer rows as a flat, read-only Qt table. The rows belong to the caller and are
 * held by reference, so they must outlive the model. Cell and header texts are fetched from the
 * rows only when the view asks for them. fill and clear wrap every change in a model reset. sort
 * only swaps the rows' display order and moves the persistent indexes along, so the selection
 * follows its customers.
 */
#include "listing/gui/customer_list_model.h"

#include "listing/customer_list_sort.h"


namespace listing {

CustomerListModel::CustomerListModel(CustomerRows& rows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_rows(rows)
{
}

// A table has children only at the root: any valid parent gets 0, as the view expects.
int CustomerListModel::rowCount(const QModelIndex& parent) const
{
    // CustomerRows holds at most qint32 rows.
    return parent.isValid() ? 0 : int(m_rows.rowCount());
}

int CustomerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCustomerListColumnCount;
}

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.cellText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // index.column() is below kCustomerListColumnCount here, because the view only builds
        // indexes within columnCount. That keeps the lookup in the column table in bounds.
        const bool right = customerListColumns()[size_t(index.column())].alignRight;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header and any section outside the column table get nothing, before the table
    // is indexed.
    if (orientation != Qt::Horizontal || section < 0 || section >= kCustomerListColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.columnCaption(section);
    case Qt::TextAlignmentRole: {
        const bool right = customerListColumns()[size_t(section)].alignRight;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

void CustomerListModel::fill(const QString& customerFile)
{
    beginResetModel();
    // If fill throws, endResetModel still runs so the reset pair stays balanced; the error then
    // goes on to the caller.
    try {
        m_rows.fill(customerFile);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void CustomerListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void CustomerListModel::sort()
{
    // A date cell that is none ends the sort here, with the rows as they were.
    std::vector<qint32> order = sortedOrder(m_rows);
    // When the order is unchanged, no layout signals are sent and the view keeps its state.
    if (order == m_rows.order())
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList(); // the selection, the current row
    // The old order maps each old row to its record line. It is only copied when there are
    // persistent indexes to move.
    std::vector<qint32> lineOfRow;
    if (!persistent.isEmpty())
        lineOfRow = m_rows.order();
    m_rows.setOrder(std::move(order));
    if (!persistent.isEmpty()) {
        // The selection stays on the same customers.
        std::vector<qint32> rowOfLine(lineOfRow.size() + 1, -1);
        for (size_t row = 0; row < m_rows.order().size(); ++row)
            rowOfLine[size_t(m_rows.order()[row])] = qint32(row);
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& index : persistent)
            moved.append(this->index(rowOfLine[size_t(lineOfRow[size_t(index.row())])], index.column()));
        changePersistentIndexList(persistent, moved);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CustomerListModel::languageChanged()
{
    // Asks the view to re-read every column caption, since the rows now answer in the new
    // language.
    emit headerDataChanged(Qt::Horizontal, 0, kCustomerListColumnCount - 1);
}

} // namespace listing
