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

void ensureIconTheme();

// Every window shows the theme's one-colour (symbolic) pictures: calm and
// crisp in a dense toolbar, and one look across the windows. The first of the
// names the theme knows, symbolic where it has that, else the style's icon.
QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback);

// A toolbar button in the program's look: a 24-pixel picture on a button of
// at least 31 x 30, raised under the mouse. keyboardToolBar (keyboard_access.h)
// decides which of a toolbar's buttons the Tab key stops at.
QToolButton* toolButton(QWidget* parent, const char* name, const QIcon& icon);

// Keys a window sees first, whichever of its controls has the focus.
void onWindowKeys(QWidget* window, std::initializer_list<int> keys, const std::function<void(int key)>& handler);

} // namespace platform
