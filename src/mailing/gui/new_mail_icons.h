#pragma once
// The mail window's pictures: the coloured set, which tells its many commands
// apart best at toolbar size.
#include "platform/gui/theme_icons.h"

namespace mailing {

inline QIcon mailIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback)
{
    return platform::themeIcon(names, fallback, platform::IconStyle::Coloured);
}

// The online indicator's pictures.
QIcon onlineIcon();
QIcon offlineIcon();

} // namespace mailing
