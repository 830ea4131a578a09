// The mail window's settings: loaded at every show, saved on request and at close.
#include "mailing/gui/new_mail_window.h"

#include <QLineEdit>

namespace mailing {

void TFormNewMail::loadSettings()
{
    Loaded = LoadMailSettings();
    Language = Loaded.language;
}

void TFormNewMail::saveSettings()
{
    MailSettings s;
    // As typed: the settings keep what the operator entered, blanks included.
    s.host = EditHost->text();
    s.user = EditUser->text();
    s.password = MaskEdit->text();
    s.port = EditPort->text();
    s.language = Language;
    scheduleValues(s.scheduleDate, s.scheduleTime);
    SaveMailSettings(s);
}

} // namespace mailing
