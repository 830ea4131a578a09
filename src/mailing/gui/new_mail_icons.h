#pragma once
// The mail window's pictures, in the look of every other window.
#include "platform/gui/theme_icons.h"

namespace mailing {

inline QIcon mailIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback)
{
    return platform::themeIcon(names, fallback);
}

// The online indicator's pictures.
QIcon onlineIcon();
QIcon offlineIcon();

} // namespace mailing
