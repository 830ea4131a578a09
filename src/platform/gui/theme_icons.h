#pragma once
// Pictures from the desktop's icon theme (Adwaita when the platform names
// none), with the style's own icons as the fallback where the theme has none.
#include <QIcon>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QToolButton;
class QWidget;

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

// A toolbar button in the program's look: a 24-pixel picture on a button of
// at least 31 x 30, raised under the mouse, never taking the focus.
QToolButton* toolButton(QWidget* parent, const char* name, const QIcon& icon);

// Keys a window sees first, whichever of its controls has the focus.
void onWindowKeys(QWidget* window, std::initializer_list<int> keys, const std::function<void(int key)>& handler);

} // namespace platform
