/*
 * Saves a window as a PNG only when KTX_SHOTS_DIR names a folder; pending events are processed
 * first so queued paints reach the picture.
 */
#include "screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testing {

void saveShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KTX_SHOTS_DIR");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    QApplication::processEvents();
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testing
