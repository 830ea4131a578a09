#pragma once
// The mailing list criteria dialog: one criterion of five, the customer
// numbers or the product it needs, and the mailing's subject. It only asks;
// the customer window builds the list from the fields after it closes.
#include "mailing/select_texts.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mailing {

class TFormSelect : public QDialog {
    Q_OBJECT

public:
    explicit TFormSelect(QWidget* parent = nullptr);
    ~TFormSelect() override;

    // ---- Exchanged with the customer window --------------------------------
    int Sprache = 0;     // 0 German, any other value English
    int SuchModus = 0;   // the chosen criterion, 0 to 4
    QString SuchVon;     // criterion 2, trimmed
    QString SuchBis;     // criterion 2, trimmed, or "MaxNum"
    QString SuchArtikel; // criteria 3 and 4, trimmed
    QString Suchdatum;   // criterion 1: today as short date text

    // ---- Controls -----------------------------------------------------------
    QLabel *LabelTitle = nullptr, *LabelVon = nullptr, *LabelBis = nullptr, *LabelArtikel = nullptr;
    QLineEdit *EditTitle = nullptr, *EditVon = nullptr, *EditBis = nullptr, *EditArtikel = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;
    QPushButton* JvTransparentButton1 = nullptr; // "Max"
    QComboBox* ComboBox1 = nullptr;              // the product catalogue
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    SelectTexts Texts;

    int ShowModal();
    // The radio group's selected item (it keeps it between showings).
    int RadioGroup1ItemIndex() const;
    void SetRadioGroup1ItemIndex(int index);

    void FormShow();
    void ApplyLanguage();
    void EditVonEnter();
    void JvTransparentButton1Click();
    void ComboBox1Select(int index);
    void BitBtn1Click(); // OK
    void BitBtn2Click(); // cancel

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
};

} // namespace mailing
