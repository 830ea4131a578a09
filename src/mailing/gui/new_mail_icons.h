#pragma once
// The mail window's pictures: from the desktop's icon theme (Adwaita when the
// platform names none), the style's own icons where the theme has none.
#include <QIcon>
#include <QStyle>

#include <initializer_list>

namespace mailing {

// The first of the names the theme knows (each tried as "-symbolic" first
// when `symbolic`), else the style's icon.
QIcon mailIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback,
               bool symbolic = true);

// The online indicator's pictures, in colour.
QIcon onlineIcon();
QIcon offlineIcon();

} // namespace mailing
