#pragma once
// The main window: the customer editor with its toolbar, menu and status bar.
//
// The window's code is spread over files by job: the layout, the language
// switch, the record commands, products and lock in customers/gui/kunde_*.cpp;
// the frame on top of the program (start-up, closing, keys, and the hand-offs
// to the customer list, the mailing list builder, the mail and settings
// windows) in app/gui/kunde*.cpp. Logic that needs no widget lives in the
// core library (customers/, common/, listing/, mailing/).
#include "common/data_paths.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/kunde_texts.h"
#include "customers/navigation.h"
#include "mailing/opt_out_list.h"

#include <QMainWindow>

#include <array>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace listing {
class TFormDruck;
class TFormListe;
}

namespace mailing {
class TFormNewMail;
class TFormSelect;
}
namespace settings {
class TFormConfig;
}

namespace common {
class StatusPanels;
}
namespace app {
class TAboutBox;
}

namespace customers {

class TFormKunde : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormKunde(QWidget* parent = nullptr);
    ~TFormKunde() override;

    // ---- Controls -------------------------------------------------------
    QToolBar* ToolBar1 = nullptr;
    QToolButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *ButtonFree = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button9 = nullptr,
                *Button12 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *Sprache1 = nullptr, *Englisch1 = nullptr, *Deutsch1 = nullptr, *Drucken1 = nullptr,
            *Adressen1 = nullptr, *Liste1 = nullptr, *NachUpdatessuchen1 = nullptr, *Hilfe1 = nullptr,
            *berKtxClient1 = nullptr, *Beenden1 = nullptr;
    QAction *Exportieren1 = nullptr, *Importieren1 = nullptr; // customers out and in as vCards

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr,
           *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QLineEdit *EditNumber = nullptr, *EditDatum = nullptr, *EditName = nullptr, *EditVorname = nullptr,
              *EditCompany = nullptr, *Editmail = nullptr, *EditStreet = nullptr, *EditSNum = nullptr,
              *EditLand = nullptr, *EditPLZ = nullptr, *EditCity = nullptr, *EditPhone = nullptr,
              *EditMobile = nullptr, *EditFax = nullptr;
    QComboBox* ComboAnrede = nullptr; // title: editable, not tracked for changes
    QComboBox* ComboBox1 = nullptr;   // product catalogue
    QPlainTextEdit* Memo1 = nullptr;  // the customer's products
    QToolButton *BitBtn1 = nullptr, *BtnTel = nullptr;
    common::StatusPanels* StatusBar = nullptr;
    QTimer* Timer1 = nullptr; // polls for the lock while read-only

    // ---- The other windows, created once by the entry point --------------
    mailing::TFormNewMail* FormNewMail = nullptr;
    mailing::TFormSelect* FormSelect = nullptr;
    listing::TFormListe* FormListe = nullptr;
    settings::TFormConfig* FormConfig = nullptr;
    app::TAboutBox* AboutBox = nullptr;
    listing::TFormDruck* FormDruck = nullptr;

    // ---- State of the run -----------------------------------------------
    int Sprache = -1;        // UI language: 0 German, any other English, -1 not known yet
    int SuggestNumbers = 0;  // 1: a new record gets a suggested number
    qsizetype CurrentRecord = 0;
    bool NewRecordMode = false;
    bool ReadOnlyMode = false;
    bool SearchActive = false;
    QString SearchTerm;
    common::DataPaths Paths;
    customers::CustomerStore Records; // the customer file's lines
    KundeTexts Texts;                 // the message texts of the language shown
    QString HelpFile;

    // ---- Start-up, closing, keys (app/gui); language (customers/gui) -----
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormKeyDown(int key);
    void ReadMainSettings();
    void WriteMainSettings();
    void ApplyLanguage();
    void Deutsch1Click();
    void Englisch1Click();
    void Beenden1Click();
    void Hilfe1Click(); // help at the main window's context
    void Button12Click();
    void Button10Click(); // the mail window, nothing passed
    // A mailing run began or ended (also a scheduled one with the mail window
    // closed): meanwhile the mail window stays shut and no list is built,
    // since the run writes its list back at its end.
    void MailRunActiveChanged(bool active);

    // ---- Customer list and mailing list builder (app/gui/kunde_list.cpp,
    //      kunde_mailing_list.cpp) ------------------------------------------
    void Liste1Click();
    void FillCustomerList(); // the list window's rows from the customer file on disk
    void Button11Click();    // mailing list builder

    void Button9Click();  // the settings dialog
    void berKtxClient1Click();       // the about box
    void NachUpdatessuchen1Click();  // the installer looks for an update
    void Adressen1Click(); // address printing: customer file, data folder, language

    // ---- Customers out and in as vCards (customers/gui/kunde_vcard.cpp) --
    void Exportieren1Click();
    void Importieren1Click();

    // ---- Customer file and record store (customers/gui) -----------------
    // False when the file could not be read: the window is then read-only
    // for the rest of the run and has said why.
    bool LoadCustomerFile();
    void CreateCustomerFile();
    void ShowRecord(const QString& line);
    void ClearRecordControls();
    void BeginNewRecord();
    void StoreRecord();
    bool DeleteCurrentRecord(); // false when there was no record to remove
    void writeCustomerFile();

    // ---- Editor commands ------------------------------------------------
    void Button1Click(); // first
    void Button2Click(); // previous
    void Button3Click(); // new
    void Button4Click(); // next
    void Button5Click(); // last
    void Button6Click(); // save
    void Button7Click(); // delete
    void Button8Click(); // search
    void FindNext();
    bool FindRecord(const QString& text, bool continueSearch);
    bool HasUnsavedChanges() const;
    void ClearModified();
    QString SuggestCustomerNumber() const;
    bool IsEmailPlausible() const;

    // ---- Mail program and telephone (customers/gui) ---------------------
    void BitBtn1Click(); // a new message to the shown customer
    void BtnTelClick();  // dial the telephone number
    bool DialNumber(const QString& number); // false when no telephone program is set up

    // ---- Opt-out list (customers/gui/kunde_opt_out.cpp) -----------------
    QToolButton* BtnOptOut = nullptr; // beside the mail button: the shown address off mailings, or back on
    QLabel* LabelOptOut = nullptr;    // above the e-mail field while its address is on the opt-out list
    void BtnOptOutClick();
    void showOptOutState(); // indicator and hint for the address in the e-mail field

    // ---- Products -------------------------------------------------------
    void LoadProductCatalogue();
    void ComboBox1Select(int index);

    // ---- Lock -----------------------------------------------------------
    void CheckDataLock();
    // Writes the lock with this user's name and the current time. Without
    // overwrite only when no lock is there (false then).
    bool TakeLock(bool overwrite = false);
    void Timer1Timer();
    void ButtonFreeClick();

    QString statusText(int panel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Layout (kunde_layout.cpp).
    void buildToolBar();
    void buildMenu();
    void buildFieldArea();
    void buildStatusBar();
    void connectHandlers();

    // Fields.
    customers::CustomerFields fieldTexts() const;
    void putFields(const customers::CustomerFields& fields);
    void putFieldText(QLineEdit* edit, const QString& text);
    void putTitle(const QString& title); // the shown record's title
    QString titleText() const;           // the title to store
    std::array<QLineEdit*, customers::kFieldCount> fieldEdits() const; // nullptr at the title

    // Editor steps.
    enum class PromptResult { NoChanges, Saved, NotSaved, Refused };
    PromptResult askSavePrompt();
    bool saveRecord(); // false when refused in read-only mode, or under a taken number
    // True when the number may be saved: unchanged, free, or the operator
    // said Yes to sharing it with another customer.
    bool confirmNumber();
    bool askToDelete(); // Yes to deleting the shown record
    void moveTo(customers::Move move);
    void showOtherRecord(qsizetype index);
    void fillProductList(bool lookUpEmptyNumber);
    void emptyProductList();
    void saveProductList();
    void setStatus(const QString& text);
    void showRecordCount();
    void searchNotFound();

    // The settings dialog's restore replaced the data files: the store and
    // the catalogue are read again (kunde_windows.cpp).
    bool askBeforeRestore();
    void reloadAfterRestore();

    void buildOptOutControls(QWidget* parent);

    // Lock steps.
    void enterReadOnlyMode();
    void becomeLockHolder(customers::CustomerStore&& store);
    // Customer file steps (kunde_records.cpp). readCustomerFile enters the
    // unreadable state when the file cannot be read.
    std::optional<customers::CustomerStore> readCustomerFile();
    void showStore(customers::CustomerStore&& store);
    void showFileUnreadable();
    void setEditingEnabled(bool enabled);
    void afterCustomerList();

    bool m_started = false;
    bool m_storeLoaded = false; // the store holds the customer file: closing may write it back
    bool m_tookLock = false;    // this copy wrote the lock file: closing releases it
    // The customer file exists but could not be read: read-only for the rest
    // of the run, and neither the file, a product file nor the lock is touched.
    bool m_fileUnreadable = false;
    QString m_unreadableReason;
    std::array<QString, 3> m_keptSettingsLines; // lines 6 to 8 of the settings file
    // The shown record's title as it holds it, and the box's text for it
    // (another language's words after a switch).
    QString m_recordTitle, m_shownTitle;
    bool m_editingEnabled = true;                // not read-only
    bool m_mailRunActive = false;                // a mailing run is going on
    mailing::OptOutListWatch m_optOuts;          // read again when the file changed
};

} // namespace customers
