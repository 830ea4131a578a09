#include "mailing/gui/new_mail_icons.h"

#include <QApplication>

namespace mailing {

namespace {

void ensureIconTheme()
{
    const QString name = QIcon::themeName();
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace

QIcon mailIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback,
               bool symbolic)
{
    ensureIconTheme();
    for (const char* name : names) {
        const QString plain = QString::fromLatin1(name);
        QStringList candidates{plain};
        if (symbolic)
            candidates.prepend(plain + QStringLiteral("-symbolic"));
        for (const QString& candidate : candidates) {
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
        }
    }
    return QApplication::style()->standardIcon(fallback);
}

QIcon onlineIcon()
{
    return mailIcon({"network-transmit-receive", "network-wired"}, QStyle::SP_DialogYesButton, false);
}

QIcon offlineIcon()
{
    return mailIcon({"network-offline", "network-wired-disconnected"}, QStyle::SP_DialogNoButton, false);
}

} // namespace mailing
