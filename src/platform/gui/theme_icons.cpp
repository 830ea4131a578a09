/*
 * Supplies the look shared by the program's windows. themeIcon first makes sure an icon theme is
 * named. It then tries each given name with and without the -symbolic suffix, and falls back to
 * the style's icon. toolButton gives every toolbar button the same size and raising. onWindowKeys
 * creates one window-wide shortcut per key and routes each one through platform::onCommand to a
 * single handler.
 */
#include "platform/gui/theme_icons.h"
#include "platform/gui/command_connect.h"

#include <QApplication>
#include <QShortcut>
#include <QToolButton>

namespace platform {

void ensureIconTheme()
{
    const QString name = QIcon::themeName();
    // Only an empty name or hicolor is replaced; any other theme the platform set stays in use.
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback)
{
    ensureIconTheme();
    for (const char* name : names) {
        const QString plain = QString::fromLatin1(name);
        // For names {"edit-copy", "copy"} the lookups run edit-copy-symbolic, edit-copy,
        // copy-symbolic, copy, and the first one found wins.
        for (const QString& candidate : {plain + QStringLiteral("-symbolic"), plain}) {
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
        }
    }
    return QApplication::style()->standardIcon(fallback);
}

QToolButton* toolButton(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(31, 30);
    return b;
}

void onWindowKeys(QWidget* window, std::initializer_list<int> keys, const std::function<void(int)>& handler)
{
    for (const int key : keys) {
        // The shortcut is parented to the window, so it lives as long as the window does.
        // Capturing the key by value lets one handler tell the keys apart.
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(Qt::WindowShortcut);
        platform::onCommand(shortcut, &QShortcut::activated, window, [handler, key] { handler(key); });
    }
}

} // namespace platform
