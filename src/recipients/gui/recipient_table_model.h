#pragma once
// The recipient table as the editor's view sees it: one model row per data
// row, counted from 0 as Qt's models count them (model row r is the table's
// grid row r + 1), column 0 the row number, drawn right-aligned on the
// fixed-cell colour; the header shows the sort arrow.
#include "mailing/opt_out_list.h"
#include "recipients/recipient_sort.h"
#include "recipients/recipient_table.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <array>

namespace recipients {

class RecipientTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RecipientTableModel(RecipientTable& table, const SortState& sort, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaders(const std::array<QString, kColumnCount>& headers);
    const RecipientTable& table() const { return m_table; }
    // Rows whose address is on this list are shown tinted, with a mark at
    // the address and `note` as their tooltip.
    void setOptOuts(mailing::OptOutList optOuts, const QString& note);

    // Every change of the table goes through one of these, which tell the
    // view before the rows change. Grid rows (1..) as the table counts them.
    //
    // Cells only, the rows staying as many as they are (typing, sorting,
    // numbering, a column duplicated): every cell possibly changed. A change
    // that throws leaves the table as it was and tells nothing.
    template <class Change>
    void change(Change&& apply)
    {
        [[maybe_unused]] const int rows = m_table.rowCount();
        apply(m_table);
        Q_ASSERT(m_table.rowCount() == rows);
        cellsChanged();
    }
    // The whole table replaced (cleared, loaded, imported): the view starts
    // again; the editor puts its current cell back.
    template <class Change>
    void replaceAll(Change&& apply)
    {
        beginResetModel();
        try {
            apply(m_table);
        } catch (...) {
            endResetModel();
            throw;
        }
        endResetModel();
    }
    // `count` empty rows before grid row `row` (row may be rowCount()).
    void insertTableRows(int row, int count);
    // Grid rows from..to (clamped to the table); when no data row would be
    // left, the first stays, emptied.
    void removeTableRows(int from, int to);
    // Empty rows at the end, up to `rowCount` rows, each numbered.
    void growTable(int rowCount);
    void headerChanged();

signals:
    // The operator typed into a cell (StringGrid1SetEditText).
    void cellEdited();

private:
    void cellsChanged();
    bool optedOut(int modelRow) const;

    RecipientTable& m_table;
    const SortState& m_sort;
    std::array<QString, kColumnCount> m_headers;
    QIcon m_down, m_up;
    mailing::OptOutList m_optOuts;
    QString m_optOutNote;
    QIcon m_optOutMark;
};

// The two 16 x 16 sort marks: downward (ascending) and upward (reversed).
QIcon sortArrow(bool up);

} // namespace recipients
