#pragma once
// Toolbar icons from the desktop's icon theme, with the style's own icons as
// the fallback where the theme has none.
#include <QIcon>
#include <QStyle>

namespace app {

// Sets a theme when the platform names none, so icons come from the
// installed desktop theme.
void ensureIconTheme();

// The first of the names the theme knows (each tried as "-symbolic" first),
// else the style's icon.
QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback);

} // namespace app
