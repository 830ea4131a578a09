#pragma once
// The recipient table as the editor's view sees it: one model row per data
// row (grid row r is model row r - 1), column 0 the row number, drawn
// right-aligned on the fixed-cell colour; the header shows the sort arrow.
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
    // Rows whose address is on this list are shown tinted, with a mark at
    // the address and `note` as their tooltip.
    void setOptOuts(mailing::OptOutList optOuts, const QString& note);
    // Runs a change of any rows on the table, then tells the view: rows added
    // or taken away at the end, every cell possibly changed. The view keeps
    // its column widths and its current cell. A change that throws leaves
    // the table as it was and tells nothing.
    template <class Change>
    void change(Change&& apply)
    {
        apply(m_table);
        sync();
    }
    void headerChanged();

signals:
    // The operator typed into a cell (StringGrid1SetEditText).
    void cellEdited();

private:
    void sync();
    bool optedOut(int modelRow) const;

    RecipientTable& m_table;
    const SortState& m_sort;
    int m_rows = 0; // the data rows the view knows of
    std::array<QString, kColumnCount> m_headers;
    QIcon m_down, m_up;
    mailing::OptOutList m_optOuts;
    QString m_optOutNote;
    QIcon m_optOutMark;
};

// The two 16 x 16 sort marks: downward (ascending) and upward (reversed).
QIcon sortArrow(bool up);

} // namespace recipients
