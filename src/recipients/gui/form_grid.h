#pragma once
// The recipient list editor: one recipient list file as a table that the
// operator edits before a mailing, saves under its own or a new name, sorts
// by a header click, fills from a CSV text and trims with the row deletion
// dialog.
//
// The window is created once and shown modally as often as the mail window
// opens it; every showing starts again from the list file. The opener sets
// DataPath, FItems (when it has a list) and Language, and reads FItems back.
//
// Every change of the table's content or order sets the changed flag, and
// New, Load and closing ask before they drop a changed table.
//
// The table and its rules are core code (recipients/recipient_table.h,
// recipient_sort.h); this class hosts them. The code is spread over files by
// job: construction, layout, showing, language and keys here, the file
// commands in form_grid_file.cpp, rows, cells and sorting in
// form_grid_edit.cpp.
#include "platform/text_file.h"
#include "recipients/grid_texts.h"
#include "recipients/recipient_sort.h"
#include "recipients/recipient_table.h"

#include <QDialog>

class QTableView;
class QToolBar;
class QToolButton;

namespace common {
class StatusPanels;
}

namespace recipients {

class RecipientTableModel;
class TFormImport;
class TFormLoeschen;

class TFormGrid : public QDialog {
    Q_OBJECT

public:
    explicit TFormGrid(QWidget* parent = nullptr);
    ~TFormGrid() override;

    // ---- Exchanged with the opener ----------------------------------------
    QString DataPath; // the folder of the lists, ending with '/'
    QString FItems;   // the list file; blank: DataPath + "sendlist.csv", the default list
    int Language = 0; // 0 German, any other value English

    // ---- Controls -----------------------------------------------------------
    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton3 = nullptr, *ToolButton9 = nullptr,
                *ToolButton5 = nullptr, *ToolButton10 = nullptr, *ToolButton4 = nullptr,
                *ToolButton7 = nullptr, *ToolButton8 = nullptr, *ToolButton11 = nullptr,
                *ToolButton12 = nullptr, *ToolButton16 = nullptr, *ToolButton2 = nullptr,
                *ToolButton17 = nullptr, *ToolButton14 = nullptr, *ToolButton15 = nullptr;
    QTableView* StringGrid1 = nullptr;
    common::StatusPanels* StatusBar1 = nullptr;
    TFormLoeschen* FormLoeschen = nullptr;
    TFormImport* FormImport = nullptr;

    // ---- State --------------------------------------------------------------
    RecipientTable Table;
    SortState Sort;
    RecipientTableModel* Model = nullptr;
    GridTexts Texts;
    bool Changed = false;

    int ShowModal() { return exec(); }

    // Showing, language, keys, layout.
    void FormShow();
    void ApplyLanguage();
    void FormKeyDown(int key);
    void FormResize();
    // False keeps the window open: the operator wanted the changes saved and
    // the save did not go through.
    bool FormCloseQuery();

    // Files (form_grid_file.cpp).
    void LoadList();
    QStringList BuildListLines() const { return Table.buildListLines(); }
    bool Save();       // true when the list was written
    bool SaveListAs(); // true when the list was written
    void ToolButton1Click();  // new
    void ToolButton3Click();  // load
    void ToolButton9Click();  // save
    void ToolButton4Click();  // save as
    void ToolButton11Click(); // clear list
    void ToolButton14Click(); // help
    void ToolButton15Click(); // quit
    void ToolButton17Click(); // import

    // Rows, cells and sorting (form_grid_edit.cpp).
    void ClearGrid();
    void NumberRows();
    int CountFilledRows() const { return Table.countFilledRows(); }
    void ToolButton5Click();  // insert row
    void ToolButton10Click(); // remove rows
    void ToolButton7Click();  // copy
    void ToolButton8Click();  // paste
    void ToolButton12Click(); // insert file path
    void ToolButton16Click(); // duplicate column
    void ToolButton2Click();  // view file
    void StringGrid1SetEditText();
    // A press in the table: on the header of `column`, or in the body (column -1).
    void StringGrid1MouseDown(int column, bool onHeader, bool leftButton);
    void ResetSortState();

    // The current cell as grid coordinates (row 1.. , column 0..7).
    int CurrentRow() const;
    int CurrentCol() const;
    void SetCurrentCell(int col, int row);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Every way of closing (Quit, the close box, Esc) passes here.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildTable();
    void setChanged();
    // Whether the table may be replaced: asks to save a changed table first.
    // The changed flag stays; whoever replaces the table clears it.
    bool mayDropTable();
    // Save refuses a table with a value the list format cannot hold: the
    // first one is named and becomes the current cell.
    bool listHoldsEveryValue();
    void keepCurrentCellAcrossReset();
    void showFileName();
    // Marks the rows whose address is on the opt-out list (form_grid_opt_out.cpp).
    void showOptOuts();
    int numberColumnWidth() const;
    void writeList(const QString& path, const std::vector<int>& rows);
    // The markers of an interrupted mailing of the list, shown in their rows
    // (form_grid_journal.cpp).
    void showInterruptedRun(const QStringList& lines);

    platform::TextFormat m_format; // how the list was read, for writing it back
    QString m_openFilter;           // the open dialog's filter as last set
    bool m_loadFailed = false;      // FItems could not be read: never written over by Save
    bool m_closing = false;
    CellPos m_keptCell;
};

} // namespace recipients
