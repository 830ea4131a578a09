#pragma once
// The mail window's pictures: from the desktop's icon theme (Adwaita when the
// platform names none), the style's own icons where the theme has none.
#include <QIcon>
#include <QStyle>

#include <initializer_list>

namespace mailing {

// The first of the names the theme knows, else the style's icon. The
// coloured pictures: at toolbar size they tell the commands apart best.
QIcon mailIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback);

// The online indicator's pictures.
QIcon onlineIcon();
QIcon offlineIcon();

} // namespace mailing
