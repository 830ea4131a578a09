// The recipient list editor's rows, cell tools and header clicks.
#include "recipients/gui/form_grid.h"

#include "common/gui/status_panels.h"
#include "common/trimmed.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/gui/wait_cursor.h"
#include "recipients/gui/form_loeschen.h"
#include "recipients/gui/recipient_table_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>

#include <climits>

namespace recipients {

namespace {

constexpr int kMessageFileColumn = 5;
constexpr int kAttachmentColumn = 7;

// The file tools (insert file path and view file) act only in these two columns and do nothing in
// any other.
bool isFileColumn(int col)
{
    return col == kMessageFileColumn || col == kAttachmentColumn;
}

} // namespace

void TFormGrid::ClearGrid()
{
    Model->replaceAll([](RecipientTable& table) { table.clear(); });
}

void TFormGrid::NumberRows()
{
    Model->change([](RecipientTable& table) { table.numberRows(); });
}

// Clears the sort state and redraws the header, so no sort mark stays on a table whose rows are
// about to be replaced or removed.
void TFormGrid::ResetSortState()
{
    Sort.reset();
    Model->headerChanged();
}

// After a cell edit this marks the table changed and refreshes the count of filled rows in panel
// 0.
void TFormGrid::StringGrid1SetEditText()
{
    setChanged();
    StatusBar1->setPanelText(0, Texts.linesLabel + QString::number(CountFilledRows()));
}

void TFormGrid::ToolButton5Click()
{
    // The insert is refused from INT_MAX - 1 rows on, so the row count after it stays below
    // INT_MAX.
    if (Table.rowCount() >= INT_MAX - 1) {
        platform::dialogs().warning(Texts.rowLimit);
        return;
    }
    const int col = CurrentCol();
    // The row is appended at the end, not at the cursor. The cursor then goes to the new last row
    // in its own column: from 5 rows to 6, it lands on row 5.
    Model->insertTableRows(Table.rowCount(), 1);
    NumberRows();
    SetCurrentCell(col, Table.rowCount() - 1);
}

void TFormGrid::ToolButton10Click()
{
    FormLoeschen->Language = Language;
    FormLoeschen->ShowModal();
    ResetSortState();
    const int current = CurrentRow();
    const std::optional<RowRange> range =
        removalRange(FormLoeschen->VonZeile, FormLoeschen->BisZeile, Table.rowCount(), current);
    if (!range)
        return;
    // This is counted before the removal, so deleting rows from a table with no filled rows does
    // not mark it changed.
    const bool hadContent = CountFilledRows() > 0;
    Model->removeTableRows(range->from, range->to);
    NumberRows();
    // A start row of 0 leaves the cursor on the row it was on; otherwise the cursor goes to the
    // first row of the removed range.
    SetCurrentCell(CurrentCol(), FormLoeschen->VonZeile == 0 ? current : range->from);
    if (hadContent)
        setChanged();
}

void TFormGrid::ToolButton7Click()
{
    QGuiApplication::clipboard()->setText(Table.cell(CurrentCol(), CurrentRow()));
}

void TFormGrid::ToolButton8Click()
{
    const int col = CurrentCol();
    // Column 0 is never a paste target.
    if (col < 1)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    const int row = CurrentRow();
    // The table is grown first to the last row the pasted text reaches, so pasteText finds a row
    // for each of its lines.
    Model->growTable(RecipientTable::pasteLastRow(row, text) + 1);
    Model->change([&](RecipientTable& table) { table.pasteText(col, row, text); });
    SetCurrentCell(col, row);
    setChanged();
}

void TFormGrid::ToolButton12Click()
{
    const int col = CurrentCol();
    const int row = CurrentRow();
    if (!isFileColumn(col))
        return;
    // The filter is set anew each time, since loading a list leaves m_openFilter on the list
    // filter.
    m_openFilter = QString::fromUtf16(kAnyFileFilter);
    platform::FileDialogRequest request;
    request.folder = DataPath;
    request.filter = m_openFilter;
    if (const std::optional<QString> chosen = platform::dialogs().openFile(request)) {
        Model->change([&](RecipientTable& table) { table.setCell(col, row, *chosen); });
        setChanged();
    }
}

void TFormGrid::ToolButton16Click()
{
    const int col = CurrentCol();
    if (col < 1)
        return;
    const QString value = Table.cell(col, CurrentRow());
    bool written = false;
    Model->change([&](RecipientTable& table) { written = table.duplicateColumn(col, value); });
    SetCurrentCell(col, CurrentRow());
    // duplicateColumn reports whether it wrote anything, and only then is the table marked
    // changed.
    if (written)
        setChanged();
}

void TFormGrid::ToolButton2Click()
{
    const int col = CurrentCol();
    if (!isFileColumn(col))
        return;
    const QString path = common::trimmed(Table.cellView(col, CurrentRow()));
    // A blank or missing path does nothing, without a message.
    if (!path.isEmpty() && platform::fileExists(path))
        platform::desktop().openFile(path);
}

void TFormGrid::StringGrid1MouseDown(int column, bool onHeader, bool leftButton)
{
    if (!onHeader) {
        // A press in the body only updates the sort state through bodyPressed, and the header is
        // redrawn to show it.
        bodyPressed(Sort);
        Model->headerChanged();
        return;
    }
    // The column is taken before the sort. Afterwards the cursor goes to row 1 in this column, or
    // to column 1 when it was in column 0.
    const int col = CurrentCol();
    platform::guarded([&] {
        const platform::WaitCursor hourglass;
        ClickEffect effect = ClickEffect::None;
        // This is read before the sort. The table counts as changed only when the click had an
        // effect and sortBlockSize was above 1.
        const bool several = Table.sortBlockSize() > 1;
        Model->change([&](RecipientTable& table) { effect = headerPressed(table, Sort, column, leftButton); });
        if (effect != ClickEffect::None && several)
            setChanged();
    });
    Model->headerChanged();
    SetCurrentCell(std::max(col, 1), 1);
}

} // namespace recipients
