#pragma once
// Pictures from the desktop's icon theme (Adwaita when the platform names
// none), with the style's own icons as the fallback where the theme has none.
#include <QIcon>
#include <QStyle>

#include <initializer_list>

namespace platform {

enum class IconStyle {
    Symbolic, // the theme's one-colour set: calm and crisp in a dense toolbar
    Coloured, // the full-colour pictures: tell many commands apart at a glance
};

void ensureIconTheme();

// The first of the names the theme knows in the wished style (then in the
// other one), else the style's icon.
QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback,
                IconStyle style = IconStyle::Symbolic);

} // namespace platform
