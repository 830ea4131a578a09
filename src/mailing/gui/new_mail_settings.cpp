// The mail window's settings: loaded at every show, saved on request and at close.
#include "mailing/gui/new_mail_window.h"

namespace mailing {

void TFormNewMail::loadSettings()
{
}

void TFormNewMail::saveSettings()
{
}

void TFormNewMail::runScheduledMailing()
{
    disarm();
}

} // namespace mailing
