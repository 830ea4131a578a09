// The main window's values in the mail settings file: the UI language (line 9)
// and the number suggestion (line 12), with lines 6 to 8 written back as read.
#include "customers/gui/kunde.h"

#include "app/main_settings.h"

namespace customers {

void TFormKunde::ReadMainSettings()
{
    app::MainSettings settings{Sprache, SuggestNumbers, m_keptSettingsLines};
    app::ReadMainSettings(settings, Paths.settingsFile);
    Sprache = settings.uiLanguage;
    SuggestNumbers = settings.suggestNumbers;
    m_keptSettingsLines = settings.keptLines;
}

void TFormKunde::WriteMainSettings()
{
    app::WriteMainSettings({Sprache, SuggestNumbers, m_keptSettingsLines}, Paths.settingsFile);
}

} // namespace customers
