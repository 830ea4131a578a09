/*
 * Event filters carry the keyboard rules. ToolBarKeys makes a row of tool buttons one Tab stop:
 * only its current button keeps Qt::TabFocus, and it moves the focus along the row itself.
 * KeyRules filters every key press of the application. MenuKeys watches the whole application for
 * the keys that open one window's menu. KeyPresses filters one widget's own key presses. Each
 * filter is made by the public function below with the same purpose and is parented to the widget
 * or application it serves, so it is deleted with it; handlers run through guarded().
 */
#include "platform/gui/keyboard_access.h"

#include "platform/command_guard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {

// Keys on the number pad carry Qt::KeypadModifier. Dropping it lets the pad's Enter and arrows
// pass the Qt::NoModifier checks below as plain keys.
Qt::KeyboardModifiers plainModifiers(const QKeyEvent* key)
{
    return key->modifiers() & ~Qt::KeypadModifier;
}

// The row of buttons as one Tab stop: only the current button takes the Tab
// focus, the others are reached with the arrow keys.
class ToolBarKeys : public QObject {
public:
    // The filter goes on the bar, to see buttons added, and on its window, to see it shown.
    // refresh() then filters the buttons already there and picks the current one.
    explicit ToolBarKeys(QWidget* bar)
        : QObject(bar)
        , m_bar(bar)
    {
        bar->installEventFilter(this);
        // A bar that is its own window is filtered only once.
        if (bar->window() != bar)
            bar->window()->installEventFilter(this);
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's events are always passed on; only its Show moves the focus off the bar.
        if (watched == m_bar->window() && watched != m_bar) {
            if (event->type() == QEvent::Show)
                focusBesideBar();
            return false;
        }
        if (watched == m_bar) {
            // A button added later joins on the next turn of the event loop,
            // once it is made.
            if (event->type() == QEvent::ChildAdded)
                QMetaObject::invokeMethod(this, &ToolBarKeys::refresh, Qt::QueuedConnection);
            return false;
        }
        // Anything else arriving here is a button that refresh() installed this filter on.
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // The focused button becomes the one Tab returns to, and refresh() gives it the only
            // TabFocus policy.
            m_current = button;
            refresh();
            // Raised while it has the focus: the focus is seen at a glance.
            if (button->autoRaise()) {
                // m_lowered remembers which button had autoRaise switched off, so FocusOut turns
                // it back on only for that button and leaves buttons that were never auto-raised
                // as they are.
                button->setAutoRaise(false);
                m_lowered = button;
            }
            break;
        case QEvent::FocusOut:
            if (m_lowered == button) {
                button->setAutoRaise(true);
                m_lowered = nullptr;
            }
            break;
        // A button that becomes disabled or hidden may be the current one; refresh() then moves
        // the Tab stop to the first usable button.
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            refresh();
            break;
        case QEvent::KeyPress:
            // A true result consumes the key, so the button never sees an arrow or Enter handled
            // here.
            return keyPress(button, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        return false;
    }

private:
    QList<QToolButton*> buttons() const
    {
        QList<QToolButton*> all;
        // Only direct children are taken, so tool buttons nested inside other widgets of the bar
        // are left alone.
        for (QToolButton* b : m_bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!b->objectName().startsWith(QLatin1String("qt_"))) // Qt's own, such as the overflow arrow
                all << b;
        }
        // Left to right as laid out; before the first layout, as made.
        std::stable_sort(all.begin(), all.end(), [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
        return all;
    }

    // isVisibleTo(m_bar) rather than isVisible(), so a button counts while the window is still
    // hidden and the current button can be picked before the first Show.
    bool available(const QToolButton* b) const { return b->isEnabled() && b->isVisibleTo(m_bar); }

    QList<QToolButton*> availableButtons() const
    {
        QList<QToolButton*> out;
        for (QToolButton* b : buttons()) {
            if (available(b))
                out << b;
        }
        return out;
    }

    // Run at construction, on each focus change, on enable or show changes and (queued) after each
    // child is added; running it again changes nothing.
    void refresh()
    {
        const QList<QToolButton*> all = buttons();
        for (QToolButton* b : all) {
            // m_watched keeps a button from being filtered again on later runs.
            if (!m_watched.contains(b)) {
                m_watched << b;
                b->installEventFilter(this);
            }
        }
        // A button of this bar that holds the focus is the current one, whatever was remembered.
        if (auto* focus = qobject_cast<QToolButton*>(QApplication::focusWidget()); focus && all.contains(focus))
            m_current = focus;
        // A current button that was deleted (the QPointer reads null), is no longer in the bar, or
        // is disabled or hidden falls back to the first usable button in layout order, or to none
        // when no button is usable.
        if (!m_current || !all.contains(m_current.data()) || !available(m_current)) {
            const QList<QToolButton*> usable = availableButtons();
            m_current = usable.isEmpty() ? nullptr : usable.first();
        }
        // One button at most takes Tab, so Tab stops once at the bar; the others get NoFocus and
        // are reached only through keyPress().
        for (QToolButton* b : all)
            b->setFocusPolicy(b == m_current ? Qt::TabFocus : Qt::NoFocus);
    }

    // The Tab order is a ring; a window that opens with nothing focused
    // starts after the toolbar, in its first field, not on a button.
    void focusBesideBar()
    {
        QWidget* window = m_bar->window();
        // A window whose focus already sits outside the bar is left as it is.
        if (QWidget* focus = window->focusWidget(); focus && !m_bar->isAncestorOf(focus))
            return;
        // Once around the focus ring from the window, the first widget outside the bar that takes
        // Tab and is visible and enabled gets the focus.
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            if (!m_bar->isAncestorOf(w) && w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    bool keyPress(QToolButton* button, const QKeyEvent* key)
    {
        // Any modifier passes the key on, e.g. Shift+Right for a text selection elsewhere.
        if (plainModifiers(key) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (button->isEnabled())
                button->click();
            // Enter is consumed even on a disabled button, so it never reaches the parent.
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const QList<QToolButton*> usable = availableButtons();
            if (usable.isEmpty())
                return true;
            // indexOf gives -1 when the focused button is not usable. Right then lands on index 0
            // and Left on -2, which the bounds check below drops.
            qsizetype at = usable.indexOf(button);
            const bool reversed = m_bar->layoutDirection() == Qt::RightToLeft;
            switch (key->key()) {
            case Qt::Key_Left:
                at += reversed ? 1 : -1;
                break;
            case Qt::Key_Right:
                at += reversed ? -1 : 1;
                break;
            case Qt::Key_Home:
                at = 0;
                break;
            default:
                at = usable.size() - 1;
                break;
            }
            // Moves stop at either end instead of wrapping; the setFocus leads to FocusIn, which
            // makes the target current.
            if (at >= 0 && at < usable.size())
                usable[at]->setFocus(Qt::TabFocusReason);
            return true;
        }
        default:
            return false;
        }
    }

    QWidget* m_bar;
    // A QPointer, so a deleted button reads as null in refresh().
    QPointer<QToolButton> m_current;
    // The focused button whose autoRaise is off until it loses the focus.
    QPointer<QToolButton> m_lowered;
    // The buttons this filter is installed on.
    QList<QToolButton*> m_watched;
};

// The next control that Tab stops at after `from` (before it when backwards),
// leaving out the controls inside `from`.
QWidget* nextTabStop(QWidget* from, bool forward)
{
    QWidget* w = from;
    // The chain is a ring; the bound only guards against a broken one.
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start: no other control takes Tab.
        if (w == from)
            return nullptr;
        // The children of `from` (a table's cell editors and scroll bars), windows and widgets of
        // other windows in the same chain are skipped.
        if (from->isAncestorOf(w) || w->isWindow() || w->window() != from->window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    }
    return nullptr;
}

// The control the focus belongs to: a cell's editor belongs to its table.
QWidget* tabOwner(QWidget* focus)
{
    // Parents are climbed up to, but not including, the window. The first item view found owns the
    // focus, or else the focus widget does.
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w))
            return w;
    }
    return focus;
}

// Filters every event of the application once installKeyRules() puts it on qApp; only key presses
// on widgets are acted on.
class KeyRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = plainModifiers(key);
        // Ctrl+Tab and Ctrl+Shift+Tab, which can arrive as Key_Backtab; Ctrl+Alt+Tab is left
        // alone.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && modifiers & Qt::ControlModifier
            && !(modifiers & Qt::AltModifier)) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return false;
            // Backtab, or Shift on Tab, goes backwards.
            const bool forward = key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
            // The search starts from the owning view rather than its cell editor, so the focus
            // leaves the table instead of moving to another of its cells.
            if (QWidget* next = nextTabStop(tabOwner(focus), forward))
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // Consumed even when there is no next stop, so the focused control never receives
            // Ctrl+Tab.
            return true;
        }
        // Alt+letter that no shortcut took: nothing, rather than the letter
        // in the field (AltGr, which some desktops report as Ctrl+Alt, types).
        if (modifiers & Qt::AltModifier && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))
            && !key->text().isEmpty() && key->text().front().isPrint() && !qobject_cast<QMenu*>(watched))
            return true;
        // Other keys, and Alt+letter inside a menu, go on to their target.
        return false;
    }
};

// Keys taken by one widget when they reach it.
class KeyPresses : public QObject {
public:
    KeyPresses(QWidget* widget, std::initializer_list<int> keys, const std::function<void()>& handler)
        : QObject(widget)
        , m_keys(keys)
        , m_handler(handler)
    {
        // The filter is parented to the widget and deleted with it.
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys from the list without a modifier other than keypad are taken.
        if (plainModifiers(key) != Qt::NoModifier || !m_keys.contains(key->key()))
            return false;
        guarded(m_handler);
        // Consumed so the widget does not also act on the key.
        return true;
    }

private:
    QList<int> m_keys;
    std::function<void()> m_handler;
};

// The keys that open a window's menu: F10, the menu key (which some
// platforms turn into a request for a control's context menu) and Alt
// pressed and let go alone.
class MenuKeys : public QObject {
public:
    MenuKeys(QWidget* window, const std::function<void()>& handler)
        : QObject(window)
        , m_window(window)
        , m_handler(handler)
    {
        // Filtering the whole application shows the key presses sent to whichever child has the
        // focus; inWindow() keeps only this window's, and only while it is active.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = plainModifiers(key);
            if (key->key() == Qt::Key_Alt && !(modifiers & ~Qt::AltModifier) && inWindow(watched)) {
                // A held Alt repeats; repeats neither arm nor disarm, so the release after a long
                // press still opens the menu.
                if (!key->isAutoRepeat())
                    m_armed = true;
                return false;
            }
            // Any other key disarms, so Alt used as a modifier (Alt+F) does not open the menu on
            // release.
            m_armed = false;
            if ((key->key() == Qt::Key_F10 || key->key() == Qt::Key_Menu) && modifiers == Qt::NoModifier
                && inWindow(watched))
                return open();
            return false;
        }
        case QEvent::ContextMenu:
            // The menu key can come as a keyboard context-menu request; taking it here keeps the
            // control's own context menu shut.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && inWindow(watched))
                return open();
            return false;
        case QEvent::ShortcutOverride:
            // Shortcut overrides come before key presses, so a key with Alt held disarms here even
            // when a shortcut takes it.
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
                m_armed = false;
            return false;
        case QEvent::KeyRelease:
            // The release is still passed on after opening the menu.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && m_armed && inWindow(watched))
                open();
            return false;
        case QEvent::Shortcut:
        // A shortcut, a click or leaving the window between Alt's press and release cancels the
        // menu.
        case QEvent::MouseButtonPress:
        case QEvent::WindowDeactivate:
            m_armed = false;
            return false;
        default:
            return false;
        }
    }

private:
    bool inWindow(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Requires an active window, so a window behind a dialog ignores these keys.
        return widget && widget->window() == m_window && m_window->isActiveWindow();
    }

    bool open()
    {
        // Disarms first, so an Alt release right after F10 does not open the menu a second time.
        m_armed = false;
        guarded(m_handler);
        return true;
    }

    QWidget* m_window;
    std::function<void()> m_handler;
    bool m_armed = false;
};

} // namespace

void keyboardToolBar(QWidget* bar)
{
    // Owned by the bar through its QObject parent.
    new ToolBarKeys(bar);
}

void setHint(QAbstractButton* button, const QString& hint, const QKeySequence& shownKeys)
{
    // E.g. hint "Save" with the shortcut Ctrl+S gives the tooltip "Save (Ctrl+S)" in the
    // platform's notation; an empty hint or no keys leave the bare hint.
    const QKeySequence keys = shownKeys.isEmpty() ? button->shortcut() : shownKeys;
    button->setToolTip(keys.isEmpty() || hint.isEmpty()
                           ? hint
                           : QStringLiteral("%1 (%2)").arg(hint, keys.toString(QKeySequence::NativeText)));
    // The screen reader's name leaves out the keys.
    button->setAccessibleName(hint);
}

void installKeyRules()
{
    // The static QPointer makes later calls do nothing while the filter lives, and reads null once
    // qApp deletes it with its children, so a new application gets its own.
    static QPointer<KeyRules> rules;
    if (!rules && qApp) {
        rules = new KeyRules(qApp);
        qApp->installEventFilter(rules);
    }
}

void onMenuKeys(QWidget* window, const std::function<void()>& handler)
{
    new MenuKeys(window, handler);
}

void onKeyPress(QWidget* widget, std::initializer_list<int> keys, const std::function<void()>& handler)
{
    new KeyPresses(widget, keys, handler);
}

} // namespace platform
