/*
 * Picks toolbar icons from the desktop's icon theme: ensureIconTheme settles the theme and
 * fallback theme names once, and themeIcon then searches that theme by name, falling back to the
 * application style's standard icons.
 */
#include "app/gui/theme_icons.h"

#include <QApplication>

namespace app {

void ensureIconTheme()
{
    const QString name = QIcon::themeName();
    // An empty name or plain hicolor counts as no theme chosen, so a named default theme is set in
    // its place.
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback)
{
    for (const char* name : names) {
        const QString plain = QString::fromLatin1(name);
        // The symbolic variants first: one consistent, crisp set in the toolbar.
        for (const QString& candidate : {plain + QStringLiteral("-symbolic"), plain}) {
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
        }
    }
    return QApplication::style()->standardIcon(fallback);
}

} // namespace app
