#include "platform/gui/theme_icons.h"

#include <QApplication>

namespace platform {

void ensureIconTheme()
{
    const QString name = QIcon::themeName();
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon themeIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback, IconStyle style)
{
    ensureIconTheme();
    for (const char* name : names) {
        const QString plain = QString::fromLatin1(name);
        const QString symbolic = plain + QStringLiteral("-symbolic");
        const bool symbolicFirst = style == IconStyle::Symbolic;
        for (const QString& candidate : {symbolicFirst ? symbolic : plain, symbolicFirst ? plain : symbolic}) {
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
        }
    }
    return QApplication::style()->standardIcon(fallback);
}

} // namespace platform
