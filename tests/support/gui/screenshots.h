#pragma once
// Pictures of windows for a person to look at: with KTX_SHOTS_DIR set, a
// window test saves the window as KTX_SHOTS_DIR/<name>.png (run it under
// Xvfb with QT_QPA_PLATFORM=xcb to see the desktop's theme). Without the
// variable nothing is saved.
#include <QString>

class QWidget;

namespace testing {
void saveShot(QWidget* window, const QString& name);
}
