#pragma once
// The printouts' fonts: Arial and Times New Roman where the system has them,
// else their metric-compatible stand-ins Liberation Sans and Liberation Serif,
// so text widths and cut-offs come out as on a system with the originals.
#include "platform/print_canvas.h"

#include <QFont>
#include <QString>

namespace platform {

// The family the system's font configuration offers for a print font.
QString printFontFamily(FontFamily family);
QFont printQFont(const PrintFont& font);

} // namespace platform
