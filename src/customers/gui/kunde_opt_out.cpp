// The opt-out list in the main window: the button beside the e-mail field
// puts the shown address on the list or takes it off again, and a note above
// the field says while the address is on it.
#include "customers/gui/kunde.h"

#include "common/trimmed.h"
#include "customers/opt_out_texts.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace customers {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

void TFormKunde::buildOptOutControls(QWidget* parent)
{
    BtnOptOut = platform::toolButton(parent, "BtnOptOut",
                                     platform::themeIcon({"action-unavailable"}, QStyle::SP_DialogCancelButton));
    BtnOptOut->setIconSize(QSize(16, 16));
    BtnOptOut->setAutoRaise(false);
    BtnOptOut->setFixedSize(28, 25);
    BtnOptOut->setFocusPolicy(Qt::TabFocus);
    // Pressed while the shown address is on the list.
    BtnOptOut->setCheckable(true);

    LabelOptOut = new QLabel(parent);
    LabelOptOut->setObjectName(QStringLiteral("LabelOptOut"));
    QPalette palette = LabelOptOut->palette();
    palette.setColor(QPalette::WindowText, QColor(176, 0, 0));
    LabelOptOut->setPalette(palette);
    QFont bold = LabelOptOut->font();
    bold.setBold(true);
    LabelOptOut->setFont(bold);
    LabelOptOut->hide();

    platform::onCommand(BtnOptOut, &QToolButton::clicked, this, &TFormKunde::BtnOptOutClick);
    // Typing, showing another record and emptying the field alike.
    connect(Editmail, &QLineEdit::textChanged, this, &TFormKunde::showOptOutState);
}

void TFormKunde::showOptOutState()
{
    if (!LabelOptOut)
        return;
    const OptOutTexts t = optOutTexts(Sprache);
    std::optional<mailing::OptOutEntry> entry;
    try {
        entry = m_optOuts.current().find(Editmail->text());
    } catch (const platform::AppError&) {
        // A list that cannot be read: the button says why when it is pressed.
    }
    if (entry)
        LabelOptOut->setText(entry->added.isValid()
                                 ? t.indicator.arg(platform::datefmt::formatShortDate(entry->added))
                                 : t.indicatorNoDate);
    LabelOptOut->setVisible(entry.has_value());
    BtnOptOut->setChecked(entry.has_value());
    // The tooltip and the name a screen reader says.
    platform::setHint(BtnOptOut, entry ? t.hintOptIn : t.hintOptOut);
}

void TFormKunde::BtnOptOutClick()
{
    // However the command ends, the button and the note show the list as it is.
    const auto showState = qScopeGuard([this] {
        m_optOuts.forget(); // read the list again
        showOptOutState();
    });
    const OptOutTexts t = optOutTexts(Sprache);
    platform::DialogService& ask = platform::dialogs();
    const QString address = common::trimmed(Editmail->text());
    if (address.isEmpty()) {
        ask.message(MsgKind::Information, t.caption, t.noAddress, MsgButtons::Ok);
        return;
    }
    if (!mailing::isOptOutAddress(address)) {
        ask.message(MsgKind::Warning, t.caption, t.notAnAddress.arg(address), MsgButtons::Ok);
        return;
    }
    if (m_optOuts.current().contains(address)) {
        // Mail to someone who objected to it is what the list is there to stop.
        if (ask.message(MsgKind::Confirmation, t.caption, t.optInQuestion.arg(address), MsgButtons::YesNo)
            != MsgResult::Yes)
            return;
        mailing::removeOptOut(address);
        setStatus(t.optedIn.arg(address));
    } else {
        mailing::addOptOut(address, QDate::currentDate());
        setStatus(t.optedOut.arg(address));
    }
}

} // namespace customers
