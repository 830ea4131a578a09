#pragma once
// The row deletion dialog: the current row, or a range of row numbers. It
// checks what was typed and hands VonZeile and BisZeile back to the editor,
// which clamps the range to its table and removes the rows.
#include "recipients/grid_texts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace recipients {

class TFormLoeschen : public QDialog {
    Q_OBJECT
public:
    explicit TFormLoeschen(QWidget* parent = nullptr);

    int Language = 0;
    int VonZeile = 0; // -1 cancelled (Cancel, Esc, close box), 0 the current row, else the first row
    int BisZeile = 0;

    QCheckBox* CheckBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *EditVon = nullptr, *EditBis = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    LoeschenTexts Texts;

    int ShowModal() { return exec(); }
    void FormShow();
    void ApplyLanguage();
    void CheckBox1Click();
    void EditVonKeyPress();
    void BitBtn1Click();
    void BitBtn2Click();
    // Cancel, Esc and the close box: VonZeile -1, nothing is removed.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace recipients
