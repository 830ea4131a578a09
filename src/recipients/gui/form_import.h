#pragma once
// The CSV import window: a separated text, loaded from a file or pasted and
// corrected in a text editor, goes into the recipient list editor's table,
// one row per record and up to seven values per row. The separator is found
// when a file is loaded and stays in force from one showing to the next. The
// import asks before it replaces a changed table, leaves out a first line of
// column names and says how many rows it took.
#include "recipients/grid_texts.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace common {
class StatusPanels;
}

namespace recipients {

class LineNumberEditor;
class RecipientTableModel;

class TFormImport : public QDialog {
    Q_OBJECT
public:
    explicit TFormImport(QWidget* parent = nullptr);

    QString Sep;      // ";" or ",", blank when none is chosen; kept between showings
    int Language = 0; // 0 German, any other value English
    RecipientTableModel* Target = nullptr; // the editor's table
    // Asked before an import replaces the table (the editor's question about
    // unsaved changes); false keeps the table.
    std::function<bool()> MayReplace;
    bool Imported = false; // the import wrote into Target

    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton14 = nullptr, *ToolButton19 = nullptr, *ToolButton12 = nullptr,
                *ToolButton6 = nullptr, *ToolButton11 = nullptr, *ToolButton16 = nullptr,
                *ToolButton18 = nullptr;
    LineNumberEditor* SynMemo1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    common::StatusPanels* StatusBar1 = nullptr;
    QString ImportFileName;
    ImportTexts Texts;

    int ShowModal() { return exec(); }
    void FormShow();
    void ApplyLanguage();
    void FormKeyDown(int key);
    void RadioButton1Click();
    void RadioButton2Click();
    QString DetectSeparator();
    void ToolButton14Click(); // new
    void ToolButton19Click(); // load
    void ToolButton12Click(); // save
    void ToolButton6Click();  // copy
    void ToolButton11Click(); // import
    void ToolButton16Click(); // help
    void ToolButton18Click(); // quit

signals:
    // The import replaced the editor's table.
    void tableImported();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void untickSeparators();
    void reportUnfitValues();

    static constexpr qsizetype kDetectionLines = 64;
};

} // namespace recipients
