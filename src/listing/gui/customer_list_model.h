#pragma once
// The customer list's rows as a table model: a cell is split from its line
// when the view asks for it; sorting permutes the rows' display order and
// keeps the selection on the same customers.
#include "listing/customer_rows.h"

#include <QAbstractTableModel>

namespace listing {

class CustomerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CustomerListModel(CustomerRows& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // FillCustomerList; throws FileError (the list is then empty).
    void fill(const QString& customerFile);
    void clear();
    // Sorts by SortColumn and SortDescending; throws ConvertError (the rows
    // keep their order).
    void sort();
    // The captions follow the rows' language.
    void languageChanged();

private:
    CustomerRows& m_rows;
};

} // namespace listing
