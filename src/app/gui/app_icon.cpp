#include "app/gui/app_icon.h"

// The icons live in the window library, a static library: its resources
// must be registered by hand (outside any namespace, as Qt declares them).
static void registerIcons()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(app_icon);
        return true;
    }();
    (void)done;
}

namespace app {

QIcon applicationIcon()
{
    registerIcons();
    // Drawn sizes, sharp in title bars and task bars; the SVG for the rest.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ktxclient-%1.png").arg(size), QSize(size, size));
    icon.addFile(QStringLiteral(":/icons/ktxclient.svg"));
    return icon;
}

} // namespace app
