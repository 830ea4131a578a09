// The main window's two values in the mail settings file: the UI language and
// the number suggestion (lines 9 and 12), with lines 6 to 8 written back as read.
#include "app/gui/kunde.h"

namespace app {

void TFormKunde::ReadMainSettings()
{
    // Filled in when the settings file code is available.
}

void TFormKunde::WriteMainSettings()
{
}

} // namespace app
