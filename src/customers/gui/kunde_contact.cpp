// The mail and dial buttons beside the e-mail and telephone fields: the
// shown customer's address and number go to the desktop's mail program and
// telephone program.
#include "customers/gui/kunde.h"

#include "common/trimmed.h"
#include "customers/contact_urls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

#include <QLineEdit>

namespace customers {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

void TFormKunde::BitBtn1Click()
{
    const QString address = Editmail->text();
    if (common::isBlank(address))
        return;
    if (!platform::desktop().openUrl(customers::mailtoUrl(address)))
        platform::dialogs().message(MsgKind::Error, Texts.emailCaption, Texts.mailProgramFailed,
                                    MsgButtons::Ok);
}

void TFormKunde::BtnTelClick()
{
    const QString number = customers::dialString(EditPhone->text());
    if (number.isEmpty()) {
        platform::dialogs().message(MsgKind::Information, Texts.dialCaption, Texts.noPhoneNumber,
                                    MsgButtons::Ok);
        return;
    }
    if (platform::dialogs().message(MsgKind::Confirmation, Texts.dialCaption, Texts.dialQuestion,
                                    MsgButtons::YesNo)
        == MsgResult::No)
        return;
    DialNumber(number);
}

bool TFormKunde::DialNumber(const QString& number)
{
    // A softphone or telephony program registers itself for tel: URLs.
    if (!platform::desktop().hasHandler(QStringLiteral("tel"))) {
        platform::dialogs().message(MsgKind::Error, Texts.dialCaption, Texts.tapiMissing, MsgButtons::Ok);
        return false;
    }
    if (!platform::desktop().openUrl(customers::telUrl(number)))
        platform::dialogs().message(MsgKind::Warning, Texts.dialCaption, Texts.tapiFunctionMissing,
                                    MsgButtons::Ok);
    return true;
}

} // namespace customers
