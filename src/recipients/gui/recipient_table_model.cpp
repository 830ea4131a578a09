/*
 * Presents a RecipientTable to Qt views as a table model whose model row r is the table's grid row
 * r + 1, so grid row 0 never appears. Reads pass straight through to the table. Edits arrive
 * through setData, which writes the cell and emits cellEdited. Row insertions and removals are
 * wrapped in the matching begin/end notifications, so the view is told before the rows change. The
 * table and the SortState are held by reference and must outlive the model. The sort arrow comes
 * from the SortState, and the opt-out list decides the tint, mark and tooltip of each row.
 */
#include "recipients/gui/recipient_table_model.h"

#include "platform/gui/theme_icons.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace recipients {

// Draws a dark grey triangle on a transparent 16 x 16 pixmap. The up arrow has its tip at (8, 4)
// and its base at y = 11. The down arrow has its base at y = 5 and its tip at (8, 12).
QIcon sortArrow(bool up)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    QPainterPath path;
    if (up) {
        path.moveTo(8, 4);
        path.lineTo(13, 11);
        path.lineTo(3, 11);
    } else {
        path.moveTo(3, 5);
        path.lineTo(13, 5);
        path.lineTo(8, 12);
    }
    path.closeSubpath();
    p.drawPath(path);
    return QIcon(picture);
}

namespace {

// The cell of this column is looked up in the opt-out list, and the opt-out mark is drawn in this
// column.
constexpr int kEmailColumn = 3;
const QColor kOptedOutColour(255, 226, 222);

} // namespace

// Both arrows are drawn once, here, and headerData only picks between them.
RecipientTableModel::RecipientTableModel(RecipientTable& table, const SortState& sort, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_sort(sort)
    , m_down(sortArrow(false))
    , m_up(sortArrow(true))
{
}

void RecipientTableModel::cellsChanged()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
}

void RecipientTableModel::insertTableRows(int row, int count)
{
    if (count <= 0)
        return;
    // Converts grid rows to model rows. For example, inserting 2 rows before grid row 3 announces
    // model rows 2..3.
    beginInsertRows({}, row - 1, row - 1 + count - 1);
    m_table.insertRows(row, count);
    endInsertRows();
}

void RecipientTableModel::growTable(int rowCount)
{
    const int before = m_table.rowCount();
    if (rowCount <= before)
        return;
    // New model rows run from before - 1 to rowCount - 2. For example, growing a 5-row table to 8
    // rows announces model rows 4..6, which is three new rows.
    beginInsertRows({}, before - 1, rowCount - 2);
    m_table.growNumbered(rowCount);
    endInsertRows();
}

void RecipientTableModel::removeTableRows(int from, int to)
{
    const int last = m_table.rowCount() - 1;
    // Grid row 0 holds no data, so removal starts at grid row 1 at the earliest.
    from = std::max(from, 1);
    to = std::min(to, last);
    if (from > to)
        return;
    // The table keeps one data row: removing them all leaves the first, emptied.
    const bool all = from == 1 && to == last;
    // When every data row is removed, row 1 survives, so removal starts at row 2. With rows 1..5,
    // model rows 1..4 go and row 1 is then cleared. With a single data row nothing is removed and
    // that row is only cleared. Because row 1 remains, deleteRows never reaches the table's own
    // keep-one branch from here.
    const int firstGone = all ? 2 : from;
    if (firstGone <= to) {
        beginRemoveRows({}, firstGone - 1, to - 1);
        m_table.deleteRows(firstGone, to);
        endRemoveRows();
    }
    if (all) {
        m_table.clearRow(1);
        emit dataChanged(index(0, 0), index(0, kColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
    }
}

int RecipientTableModel::rowCount(const QModelIndex& parent) const
{
    // Grid row 0 has no model row.
    return parent.isValid() ? 0 : m_table.rowCount() - 1;
}

int RecipientTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RecipientTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The column index is the table's own column, with 0 as the row number.
        return m_table.cell(col, index.row() + 1);
    case Qt::TextAlignmentRole:
        return int(col == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (col == 0)
            return QColor(233, 236, 232);
        // Column 0 keeps its fixed colour whatever the opt-out state. Every other cell of an
        // opted-out row is tinted.
        return optedOut(index.row()) ? kOptedOutColour : QColor(Qt::white);
    case Qt::DecorationRole:
        // Only the address cell carries the mark, while the tooltip at 127 covers every data
        // column.
        return col == kEmailColumn && optedOut(index.row()) ? QVariant(m_optOutMark) : QVariant();
    case Qt::ToolTipRole:
        return col > 0 && optedOut(index.row()) ? QVariant(m_optOutNote) : QVariant();
    default:
        return {};
    }
}

bool RecipientTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Column 0, the row number, cannot be edited through the view, matching flags().
    if (!index.isValid() || index.row() >= rowCount() || index.column() == 0 || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Text that has not changed reports success but emits nothing, so cellEdited fires only on a
    // real change.
    if (text == m_table.cellView(index.column(), index.row() + 1))
        return true;
    m_table.setCell(index.column(), index.row() + 1, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit cellEdited();
    return true;
}

Qt::ItemFlags RecipientTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant RecipientTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[size_t(section)];
    // A reversed sort shows the up arrow, and any other sort shows the down arrow.
    if (role == Qt::DecorationRole && m_sort.arrowOn(section))
        return m_sort.reversed ? m_up : m_down;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void RecipientTableModel::setHeaders(const std::array<QString, kColumnCount>& headers)
{
    m_headers = headers;
    headerChanged();
}

void RecipientTableModel::headerChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void RecipientTableModel::setOptOuts(mailing::OptOutList optOuts, const QString& note)
{
    m_optOuts = std::move(optOuts);
    m_optOutNote = note;
    // The mark is created on the first call only, and later calls reuse it.
    if (m_optOutMark.isNull())
        m_optOutMark = platform::themeIcon({"action-unavailable"}, QStyle::SP_DialogCancelButton);
    // Column 0 is left out because none of these roles depend on opt-outs there. With no rows the
    // notice is skipped.
    if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, kColumnCount - 1),
                         {Qt::BackgroundRole, Qt::DecorationRole, Qt::ToolTipRole});
}

bool RecipientTableModel::optedOut(int modelRow) const
{
    // An empty list answers without reading the cell. A non-empty list is checked against the
    // address cell of grid row modelRow + 1.
    return !m_optOuts.isEmpty() && m_optOuts.contains(m_table.cellView(kEmailColumn, modelRow + 1));
}

} // namespace recipients
