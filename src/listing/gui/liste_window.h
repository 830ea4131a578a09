#pragma once
// The customer list window: every customer of the customer file as one row,
// sortable by any column, searchable, printable; the operator may make the
// shown order the file's order and take one customer over into the editor.
//
// The window object lives for the whole run and is shown modally as often as
// the operator opens it. Its opener fills the rows before every showing
// (FillCustomerList) and reads KundenNr, KundenZeile, NewFile and
// NewFileZeile afterwards.
// The rows, their sorting and searching are core code (listing/customer_*);
// this class hosts them.
#include "listing/customer_rows.h"
#include "listing/liste_texts.h"

#include <QDialog>

#include <vector>

class QToolBar;
class QToolButton;
class QTreeView;

namespace common {
class StatusPanels;
}

namespace listing {

class CustomerListModel;
class FindDialog;

class TFormListe : public QDialog {
    Q_OBJECT

public:
    explicit TFormListe(QWidget* parent = nullptr);
    ~TFormListe() override;

    // ---- Exchanged with the opener ----------------------------------------
    int Sprache = 0;          // 0 German, any other value English
    QString DataPfad;         // the data folder, ending with '/'
    QString NewFile;          // the order saved in this showing, else empty
    QString KundenNr;         // the customer number of the row taken over, else empty
    qsizetype KundenZeile = -1; // that row's record line (several customers may share a number)
    qsizetype NewFileZeile = -1; // that row's record line in NewFile, -1 without a saved order

    // ---- Controls -----------------------------------------------------------
    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, // take over
        *ToolButton2 = nullptr,         // print
        *ToolButtonVCard = nullptr,     // export the rows as vCards
        *ToolButton4 = nullptr,         // search
        *ButtonSave = nullptr,          // save the order
        *ButtonDel = nullptr,           // discard the saved order
        *ToolButton3 = nullptr;         // close
    QTreeView* MyList = nullptr;
    common::StatusPanels* StatusBar1 = nullptr;
    FindDialog* FindDialog1 = nullptr;

    CustomerRows Rows;
    CustomerListModel* Model = nullptr;
    ListeTexts Texts;

    // The opener's FillCustomerList: the rows of a customer file. Throws FileError.
    void FillCustomerList(const QString& customerFile);
    // Gives the rows' memory back once the opener has read the results.
    void clearRows();
    int ShowModal();

    void FormShow();
    void ApplyLanguage();
    void MyListColumnClick(int column);
    int MyListCompare(qsizetype item1, qsizetype item2) const;
    void FindDialog1Find();
    void FindNextMatch();
    void ToolButton1Click(); // take over (also a double click on a row)
    void ToolButton2Click(); // print
    void ToolButtonVCardClick(); // the rows as shown into a vCard file
    void ToolButton3Click(); // close
    void ToolButton4Click(); // search dialog
    void ButtonSaveClick();
    void SaveSortedList();
    void ButtonDelClick();
    void FormKeyDown(int key);

    // The selected row in display order, -1 when none.
    qsizetype selectedRow() const;
    void selectRow(qsizetype row);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildToolBar();
    void buildList();
    void showSortMenu(const QPoint& at);
    void takeOverCurrentRow(); // Enter in the list
    void showMessage(const QString& text, const QString& caption = {});

    // The record lines in the order NewFile holds them (empty without one).
    std::vector<qint32> m_savedOrder;
};

} // namespace listing
