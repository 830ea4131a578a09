/*
 * Reads program settings from an INI file whose path is worked out anew on every call, and each
 * value() opens its own QSettings, so a changed file or environment variable is seen at the next
 * read; text() treats a blank stored value as absent.
 */
#include "app/app_config.h"

#include "app/trimmed.h"

#include <QSettings>
#include <QStandardPaths>

namespace app::config {

QString configFilePath()
{
    // A path in KTXCLIENT_CONFIG wins over the default location; a variable that is set but empty
    // counts as unset.
    const QString overridden = qEnvironmentVariable("KTXCLIENT_CONFIG");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ktxclient/ktxclient.conf");
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    const QSettings settings(configFilePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString text(const QString& key, const QString& defaultValue)
{
    const QString stored = value(key).toString();
    return IsBlank(stored) ? defaultValue : stored;
}

QString cipherKey()
{
    return text(QStringLiteral("Settings/CipherKey"), QStringLiteral("ruqo"));
}

QString mailCaFile()
{
    return text(QStringLiteral("Mail/CaFile"), QString());
}

} // namespace app::config
