/*
 * Builds a modeless search window with a text field, a match-case box and two buttons. It keeps no
 * search state of its own. Find next emits find(), and the owner then reads findText() and
 * matchCase(). Cancel only hides the window, so the typed text and the box keep their values for
 * the next showing.
 */
#include "listing/gui/find_dialog.h"

#include "listing/liste_texts.h"
#include "platform/gui/command_connect.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace listing {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setModal(false);
    setSizeGripEnabled(false);

    FindLabel = new QLabel(this);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMinimumWidth(220);
    // The buddy lets a mnemonic in the label's text move the focus to the edit.
    FindLabel->setBuddy(FindText);
    MatchCase = new QCheckBox(this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    MatchCase->setChecked(true);
    FindNextButton = new QPushButton(this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    // As the default button, Find next is pressed by Enter anywhere in the dialog.
    FindNextButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Enter always searches: Cancel never becomes the default button, not
    // even once it had the focus (clicked before the dialog was hidden).
    CancelButton->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FindLabel, 0, 0);
    grid->addWidget(FindText, 0, 1);
    grid->addWidget(MatchCase, 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindNextButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    // The buttons fill a column beside all three rows. The stretch in row 2 keeps rows 0 and 1 at
    // the top.
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setRowStretch(2, 1);
    // The dialog takes its layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // A click only emits find(); the searching is left to whoever connected to it.
    platform::onCommand(FindNextButton, &QPushButton::clicked, this, &FindDialog::find);
    // Hiding keeps the dialog and its contents alive; the owner shows it again later.
    platform::onCommand(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

QString FindDialog::findText() const
{
    return FindText->text();
}

bool FindDialog::matchCase() const
{
    return MatchCase->isChecked();
}

void FindDialog::applyTexts(const ListeTexts& texts)
{
    setWindowTitle(texts.findCaption);
    FindLabel->setText(texts.findWhat);
    MatchCase->setText(texts.matchCase);
    FindNextButton->setText(texts.findNext);
    CancelButton->setText(texts.cancel);
}

} // namespace listing
