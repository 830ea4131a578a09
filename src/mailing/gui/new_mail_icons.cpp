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

QIcon mailIcon(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback)
{
    ensureIconTheme();
    for (const char* name : names) {
        const QString candidate = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(candidate))
            return QIcon::fromTheme(candidate);
    }
    return QApplication::style()->standardIcon(fallback);
}

QIcon onlineIcon()
{
    return mailIcon({"network-transmit-receive", "network-wired"}, QStyle::SP_DialogYesButton);
}

QIcon offlineIcon()
{
    return mailIcon({"network-error", "network-offline"}, QStyle::SP_DialogNoButton);
}

} // namespace mailing
