#pragma once
// The customer list's search dialog: a modeless window with the text to find,
// a match-case box (ticked at first) and a find-next button. It only asks;
// the list window searches when it reports find().
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace listing {

struct ListeTexts;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    QLabel* FindLabel = nullptr;
    QLineEdit* FindText = nullptr;
    QCheckBox* MatchCase = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* CancelButton = nullptr;

    QString findText() const; // as typed, not trimmed
    bool matchCase() const;
    void applyTexts(const ListeTexts& texts);

signals:
    void find();
};

} // namespace listing
