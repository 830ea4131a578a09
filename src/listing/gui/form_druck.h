#pragma once
// The address printing dialog: prints the customer records' postal
// addresses as blocks on a 2 x 6 label sheet, all records or a range of them,
// in the German layout or, in English, the UK or US one. The range can be
// stored in lastprint.dat and loaded back; a run shows its progress and can
// be cancelled after any row of blocks.
//
// The opener sets KDatei, DatPfad and Sprache and shows the dialog modally;
// the dialog reads the customer file itself at every run.
#include "customers/customer_store.h"
#include "listing/address_printout.h"
#include "listing/druck_texts.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class PrintTarget;
}

namespace listing {

class TFormDruck : public QDialog {
    Q_OBJECT

public:
    explicit TFormDruck(QWidget* parent = nullptr);
    ~TFormDruck() override;

    // ---- Set by the opener ----------------------------------------------
    QString KDatei;  // the customer file
    QString DatPfad; // the data folder, ending in '/'
    int Sprache = 0; // 0 German, any other English

    // ---- Controls -------------------------------------------------------
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr; // heading, from, to
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;                   // first and last record
    QCheckBox* CheckBox1 = nullptr;                                 // all records
    QGroupBox* RadioGroup1 = nullptr;                               // UK / US, English only
    QRadioButton *RadioUK = nullptr, *RadioUS = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr; // start, cancel, quit
    QToolButton *BitBtn4 = nullptr, *BitBtn5 = nullptr;                     // store, load the range
    QProgressBar* ProgressBar1 = nullptr;

    // ---- State ----------------------------------------------------------
    QString LastPrintFile;
    bool PrintCancelled = false;
    customers::CustomerStore Memokunden; // the customer file during a run
    DruckTexts Texts;

    // ---- Handlers -------------------------------------------------------
    void FormShow();
    void ApplyLanguage();
    void BitBtn1Click(); // start
    void BitBtn2Click(); // cancel the run
    void BitBtn3Click(); // quit
    void BitBtn4Click(); // store the range
    void BitBtn5Click(); // load the range
    void FormKeyDown(int key);
    void PrintAddresses();

    bool isRunning() const { return m_running; }

public slots:
    // Esc and the close box: while a run is going they cancel it (the dialog
    // closes when the run has ended).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    AddressPrintRun runFor(const customers::CustomerStore& file) const;
    // Draws the run's blocks on a preview; reads the file for itself.
    void previewRun(platform::PrintTarget& target) const;
    void setRunning(bool running);

    bool m_running = false;
};

} // namespace listing
