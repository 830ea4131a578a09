// The rows of addresses on the opt-out list: a run sends them nothing, and
// the editor shows them tinted, with a mark and a tooltip that says why.
#include "recipients/gui/form_grid.h"

#include "mailing/opt_out_list.h"
#include "platform/errors.h"
#include "recipients/gui/recipient_table_model.h"

namespace recipients {

void TFormGrid::showOptOuts()
{
    mailing::OptOutList optOuts;
    try {
        optOuts = mailing::OptOutList::load();
    } catch (const platform::AppError&) {
        // Nothing to mark; a run does not start on a list it cannot read.
    }
    Model->setOptOuts(std::move(optOuts),
                      Language == 0 ? QStringLiteral("Abgemeldet: diese Adresse steht auf der Abmeldeliste "
                                                     "und bekommt keine Mail.")
                                    : QStringLiteral("Opted out: this address is on the opt-out list "
                                                     "and gets no mail."));
}

} // namespace recipients
