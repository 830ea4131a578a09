// The main window's side of the mailing list builder: the criteria dialog,
// then the build and its message.
#include "customers/gui/kunde.h"

#include "common/trimmed.h"
#include "customers/opt_out_texts.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/select_window.h"
#include "mailing/mailing_list_builder.h"
#include "mailing/recipient_list.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/wait_cursor.h"

#include <QComboBox>
#include <QLineEdit>

namespace customers {

using platform::MsgButtons;
using platform::MsgKind;

namespace {

// The builder's message, and how many customers the opt-out list kept out.
QString withOptedOut(const QString& message, qsizetype optedOut, int language)
{
    // With no one opted out, the builder's message is shown unchanged. Otherwise the count is put
    // into the leftOut text after a blank line: with 3 opted out, that text follows the message
    // with 3 in place of its %1.
    if (optedOut == 0)
        return message;
    return message + QStringLiteral("\n\n") + optOutTexts(language).leftOut.arg(optedOut);
}

} // namespace

void TFormKunde::Button11Click()
{
    platform::guarded([&] {
        // A run writes its list back at its end, over a list built meanwhile.
        if (!FormSelect || ReadOnlyMode || m_mailRunActive || (FormNewMail && FormNewMail->isRunActive()))
            return;
        // The dialog's combo box is cleared and then refilled from the main window's ComboBox1 on
        // every open, so repeated opens do not pile up duplicate items.
        FormSelect->ComboBox1->clear();
        for (int i = 0; i < ComboBox1->count(); ++i)
            FormSelect->ComboBox1->addItem(ComboBox1->itemText(i));
        FormSelect->Sprache = Sprache;
        // Anything other than Accepted closes the dialog without building a list.
        if (FormSelect->ShowModal() != QDialog::Accepted)
            return;

        mailing::MailingListRequest request;
        request.criterion = FormSelect->SuchModus;
        // from and to are set only for NumberRange, and product only for the two product criteria;
        // the other fields keep their defaults.
        if (request.criterion == mailing::NumberRange) {
            request.from = FormSelect->SuchVon;
            request.to = FormSelect->SuchBis;
        }
        if (request.criterion == mailing::HoldingProduct || request.criterion == mailing::LackingProduct)
            request.product = FormSelect->SuchArtikel;
        request.subject = common::trimmed(FormSelect->EditTitle->text());
        request.customerFile = Paths.customerFile;
        request.dataFolder = Paths.dataFolder;
        request.listFile = mailing::defaultListPath();
        // The current date is passed in, so the builder itself does not read the clock.
        request.today = QDate::currentDate();

        mailing::BuildResult result;
        {
            const platform::WaitCursor hourglass;
            result = mailing::buildMailingList(request);
        }
        switch (result.outcome) {
        // A missing customer file shows no message here.
        case mailing::BuildOutcome::NoCustomerFile:
            break;
        case mailing::BuildOutcome::InvalidSelection:
            platform::dialogs().message(MsgKind::Warning, Texts.selectionCaption, Texts.invalidSelection,
                                        MsgButtons::Ok);
            break;
        case mailing::BuildOutcome::NoDataFound:
            platform::dialogs().message(MsgKind::Warning, Texts.mailingCaption,
                                        withOptedOut(Texts.noDataFound, result.optedOut, Sprache), MsgButtons::Ok);
            break;
        case mailing::BuildOutcome::ListInUse:
            // The in-use text names the list file and the holder that the build reported.
            platform::dialogs().message(MsgKind::Warning, Texts.mailingCaption,
                                        mailing::listInUseText(mailing::ListUse::Building, request.listFile,
                                                               result.holder, Sprache),
                                        MsgButtons::Ok);
            break;
        case mailing::BuildOutcome::ListCreated:
            platform::dialogs().message(MsgKind::Information, Texts.mailingCaption,
                                        withOptedOut(Texts.listCreated, result.optedOut, Sprache), MsgButtons::Ok);
            break;
        }
    });
}

} // namespace customers
