// The recipient list editor's file commands: load, save, save as, new, clear
// and the import window.
#include "recipients/gui/form_grid.h"

#include "common/gui/status_panels.h"
#include "mailing/list_lock.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/wait_cursor.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/recipient_table_model.h"

#include <QFileInfo>
#include <QTableView>

namespace recipients {

using platform::guarded;

void TFormGrid::LoadList()
{
    // The format and failure flag are reset first. A missing file then returns with the table as
    // the caller left it and m_loadFailed false, so Save writes a new file under FItems.
    m_format = {};
    m_loadFailed = false;
    if (!platform::fileExists(FItems))
        return;
    const platform::WaitCursor hourglass;
    platform::TextFileData data;
    if (!guarded([&] { data = platform::readTextFile(FItems); })) {
        // The file stays as it is: Save will not write over what it could not read.
        m_loadFailed = true;
        return;
    }
    // The format is taken only from a good read, so writeList writes the list back the way it was
    // read.
    m_format = data.format;
    Model->replaceAll([&](RecipientTable& table) { table.loadLines(data.lines); });
    // This comes after replaceAll, because the journal's markers go into the rows that loadLines
    // has just filled.
    showInterruptedRun(data.lines);
    FormResize();
    // This counts every line read from the file, not just the filled rows.
    StatusBar1->setPanelText(0, QString::fromUtf16(kLoadedLinesLabel) + QString::number(data.lines.size()));
}

void TFormGrid::writeList(const QString& path, const std::vector<int>& rows)
{
    // Not while a mailing run works on the list: its end would write over it.
    const mailing::ListLock lock(path);
    // A lock held elsewhere ends the save with an AppError naming its holder. Save and SaveListAs
    // run this under guarded and return its result.
    if (!lock.held())
        throw platform::AppError(mailing::listInUseText(mailing::ListUse::Saving, path, lock.holder(), Language));
    const platform::WaitCursor hourglass;
    // Line by line: a long list is never held as lines or bytes all at once.
    platform::writeTextFile(path, qsizetype(rows.size()), [&](qsizetype i) { return Table.listLine(rows[size_t(i)]); },
                            m_format);
    // Changed is cleared only after writeTextFile returns, so a write that throws leaves the table
    // marked changed.
    Changed = false;
}

bool TFormGrid::Save()
{
    // An untitled list, or one whose file could not be read, is saved under a name the operator
    // chooses.
    if (QFileInfo(FItems).fileName() == QString::fromUtf16(kUntitledName) || m_loadFailed)
        return SaveListAs();
    const std::vector<int> rows = Table.listRows();
    if (rows.empty()) {
        platform::dialogs().information(Texts.noAddressToSave);
        return false;
    }
    if (!listHoldsEveryValue())
        return false;
    return guarded([&] { writeList(FItems, rows); });
}

bool TFormGrid::SaveListAs()
{
    const std::vector<int> rows = Table.listRows();
    if (rows.empty()) {
        platform::dialogs().information(Texts.noAddressToSave);
        return false;
    }
    if (!listHoldsEveryValue())
        return false;
    platform::FileDialogRequest request;
    request.folder = DataPath;
    request.fileName = QFileInfo(FItems).fileName();
    request.filter = QString::fromUtf16(kSaveListFilter);
    const std::optional<QString> chosen = platform::dialogs().saveFile(request);
    if (!chosen)
        return false;
    // FItems takes the new name before the write. After a failed write, the window therefore shows
    // and keeps the chosen name, while m_loadFailed stays set.
    FItems = *chosen;
    const bool written = guarded([&] { writeList(FItems, rows); });
    if (written)
        m_loadFailed = false;
    showFileName();
    return written;
}

void TFormGrid::ToolButton9Click()
{
    Save();
}

void TFormGrid::ToolButton4Click()
{
    SaveListAs();
}

bool TFormGrid::mayDropTable()
{
    if (!Changed)
        return true;
    // Yes drops the table only when the save went through; No drops it unsaved.
    if (platform::dialogs().askToSave(QString(), Texts.saveChanges, platform::MsgButtons::YesNo)
        == platform::MsgResult::Yes)
        return Save(); // a save that did not happen keeps the table
    return true;
}

bool TFormGrid::listHoldsEveryValue()
{
    const std::optional<CellPos> cell = Table.firstUnfitCell();
    if (!cell)
        return true;
    SetCurrentCell(cell->col, cell->row);
    platform::dialogs().warning(
        Texts.unfitValue.arg(cell->row).arg(Texts.headers[size_t(cell->col)].trimmed()));
    return false;
}

void TFormGrid::ToolButton1Click()
{
    if (!mayDropTable())
        return;
    ResetSortState();
    ClearGrid();
    NumberRows();
    m_format = {};
    m_loadFailed = false;
    // The untitled name makes the next Save ask for a file name.
    FItems = DataPath + QString::fromUtf16(kUntitledName);
    showFileName();
    Changed = false; // the table held was saved or given up
}

void TFormGrid::ToolButton3Click()
{
    if (!mayDropTable())
        return;
    m_openFilter = QString::fromUtf16(kListFilter);
    platform::FileDialogRequest request;
    request.folder = DataPath;
    request.fileName = QString::fromUtf16(mailing::kDefaultListName);
    request.filter = m_openFilter;
    if (const std::optional<QString> chosen = platform::dialogs().openFile(request)) {
        ResetSortState();
        ClearGrid();
        FItems = *chosen;
        // LoadList runs after ClearGrid, so a missing file leaves an empty table.
        LoadList();
        showFileName();
        // Changed is cleared even when the read failed; m_loadFailed then sends the next Save to
        // SaveListAs.
        Changed = false;
    }
    // This also runs when the open dialog is cancelled.
    SetCurrentCell(CurrentCol(), 1);
}

void TFormGrid::ToolButton11Click()
{
    if (platform::dialogs().message(platform::MsgKind::Warning, QString(), Texts.deleteList,
                                    platform::MsgButtons::YesNo)
        != platform::MsgResult::Yes)
        return;
    const bool hadRows = CountFilledRows() > 0;
    ResetSortState();
    ClearGrid();
    NumberRows();
    // Clearing an already empty table does not mark it changed.
    if (hadRows)
        setChanged();
}

void TFormGrid::ToolButton17Click()
{
    FormImport->Language = Language;
    // The import writes straight into this window's model. Imported starts false on each showing
    // and is set by the import window after an import.
    FormImport->Target = Model;
    FormImport->Imported = false;
    FormImport->ShowModal();
}

} // namespace recipients
