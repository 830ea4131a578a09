#pragma once
// Every command within reach of the keyboard and named for a screen reader:
// toolbars that take the focus the way the desktop's toolbars do, hints that
// name icon-only buttons and show their shortcuts, and the keys that hold in
// every window of the program.
#include <QKeySequence>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace platform {

// A toolbar (a QToolBar, or any widget holding a row of tool buttons) as one
// stop of the Tab key: Tab lands on the button used last (at first the first
// one), the arrow keys, Home and End move along the enabled buttons, Space
// and Enter press the button. Tab goes on to the window's next control. A
// window opening with nothing focused starts in its first control beside the
// toolbar. A button with the focus shows raised.
void keyboardToolBar(QWidget* bar);

// The hint of a button without a caption: its tooltip, followed by the keys
// that press it (`keys`, or else the button's own shortcut), and the name a
// screen reader says.
void setHint(QAbstractButton* button, const QString& hint, const QKeySequence& keys = {});

// The keys that hold in every window, installed once for the application:
// Alt with a character never types it into a field (Alt+letter is a
// shortcut or nothing), and Ctrl+Tab / Ctrl+Shift+Tab move on from a
// control that keeps Tab for itself (a table moving between its cells).
void installKeyRules();

// Calls `handler` on the keys that open `window`'s menu, as on the desktop:
// F10, the menu key, and Alt pressed and let go alone. The menu key then
// opens this menu rather than a control's own context menu.
void onMenuKeys(QWidget* window, const std::function<void()>& handler);

// Calls `handler` (guarded) when one of `keys`, without a modifier, reaches
// `widget` itself: only while it has the keyboard focus in the active
// window, unlike a shortcut, which also fires for a widget that merely
// kept the focus of a window behind a dialog.
void onKeyPress(QWidget* widget, std::initializer_list<int> keys, const std::function<void()>& handler);

} // namespace platform
