#pragma once
// The about box: product name, version, rights line and the web page of the
// UI language.
#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    int Language = 0; // set by the opener: 0 German, any other English

    QLabel* ProgramIcon = nullptr;
    QLabel* Label1 = nullptr; // product name
    QLabel* LabelRelease = nullptr;
    QLabel* LabelVersion = nullptr; // set by the opener
    QLabel* Label6 = nullptr;       // rights line
    QLabel* Label5 = nullptr;       // the web page, a link
    QPushButton* BitBtn1 = nullptr; // OK

    QString Url; // what a click on Label5 opens (set by ApplyLanguage)

    void ApplyLanguage();
    void Label5Click();
    void FormKeyDown(int key);
    int ShowModal();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace app
