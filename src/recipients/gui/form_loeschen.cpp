/*
 * Builds the row deletion dialog and turns what was typed into VonZeile and BisZeile for the
 * editor. Each showing starts from FormShow, with the current-row box ticked and both values at 0.
 * Typing a character in the from field unticks the box, and ticking it again empties both fields.
 * OK either accepts 0 and 0 for the current row or checks both fields as whole numbers forming a
 * range that starts at 1. Every way of cancelling goes through reject, which leaves VonZeile at
 * -1.
 */
#include "recipients/gui/form_loeschen.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/gui/command_connect.h"
#include "platform/help.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

namespace recipients {

namespace {

// Turns a conversion failure into an empty result instead of an exception, so BitBtn1Click can
// test and report each field on its own.
std::optional<int> wholeNumber(const QString& text)
{
    try {
        return platform::toInt(text);
    } catch (const platform::ConvertError&) {
        return std::nullopt;
    }
}

} // namespace

TFormLoeschen::TFormLoeschen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLoeschen"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    EditVon = new QLineEdit(this);
    EditVon->setObjectName(QStringLiteral("EditVon"));
    EditBis = new QLineEdit(this);
    EditBis->setObjectName(QStringLiteral("EditBis"));
    Label1->setBuddy(EditVon);
    Label2->setBuddy(EditBis);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBox1, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(EditVon, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(EditBis, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    CheckBox1->setChecked(true);
    // Only a tick empties the fields. The untick done by EditVonKeyPress must leave the character
    // just typed in place.
    platform::onCommand(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBox1Click();
    });
    // The filter sees EditVon's key presses before the line edit handles them, so the first typed
    // character already unticks the box.
    EditVon->installEventFilter(this);
    platform::onCommand(BitBtn1, &QPushButton::clicked, this, &TFormLoeschen::BitBtn1Click);
    platform::onCommand(BitBtn2, &QPushButton::clicked, this, &TFormLoeschen::BitBtn2Click);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    platform::onCommand(help, &QShortcut::activated, this,
                        [this] { platform::help().showHelp(platform::helpcontext::RowDeletion, Language); });
    ApplyLanguage();
}

void TFormLoeschen::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only the showing the program itself causes resets the fields.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TFormLoeschen::eventFilter(QObject* watched, QEvent* event)
{
    // Keys without text, such as the arrows, Tab or Shift, leave the box as it is. The event is
    // not consumed, so EditVon still gets the key.
    if (watched == EditVon && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent*>(event)->text().isEmpty())
        EditVonKeyPress();
    return QDialog::eventFilter(watched, event);
}

void TFormLoeschen::reject()
{
    // Cancel, Esc and the close box alike: nothing is removed.
    VonZeile = -1;
    BisZeile = 0;
    QDialog::reject();
}

void TFormLoeschen::FormShow()
{
    EditVon->clear();
    EditBis->clear();
    CheckBox1->setChecked(true);
    // Clears the -1 that a cancelled earlier showing left behind.
    VonZeile = 0;
    BisZeile = 0;
    ApplyLanguage();
}

void TFormLoeschen::ApplyLanguage()
{
    Texts = loeschenTexts(Language);
    setWindowTitle(Texts.caption);
    CheckBox1->setText(Texts.currentRow);
    Label1->setText(Texts.fromRow);
    Label2->setText(Texts.toRow);
    BitBtn2->setText(Texts.cancel);
}

void TFormLoeschen::CheckBox1Click()
{
    EditVon->clear();
    EditBis->clear();
}

void TFormLoeschen::EditVonKeyPress()
{
    CheckBox1->setChecked(false);
}

void TFormLoeschen::BitBtn1Click()
{
    // A ticked box wins over anything still written in the fields.
    if (CheckBox1->isChecked()) {
        VonZeile = 0;
        BisZeile = 0;
        accept();
        return;
    }
    auto& dialogs = platform::dialogs();
    const std::optional<int> from = wholeNumber(EditVon->text());
    // Both fields are checked before returning, so each bad field gets its own message and is
    // emptied while a good one keeps its text.
    if (!from) {
        dialogs.error(Texts.invalidFrom);
        EditVon->clear();
    }
    const std::optional<int> to = wholeNumber(EditBis->text());
    if (!to) {
        dialogs.error(Texts.invalidTo);
        EditBis->clear();
    }
    if (!from || !to)
        return;
    // From 0, or from 5 to 3, is refused and empties both fields; from 3 to 3 names one row. There
    // is no upper limit here, so numbers past the table's end pass.
    if (*from < 1 || *to < *from) {
        dialogs.error(Texts.badRange);
        EditVon->clear();
        EditBis->clear();
        return;
    }
    VonZeile = *from;
    BisZeile = *to;
    accept();
}

void TFormLoeschen::BitBtn2Click()
{
    reject();
}

} // namespace recipients
