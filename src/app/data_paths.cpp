/*
 * Gathers the program's file locations: the customer files sit in a ktxcstdat folder under the
 * user data folder, while the mail data folder and the settings file come from the mailing module.
 * ensureFolder returns an error text, or empty when the folder exists or was created;
 * languageFromSystemName gives 0 or 1.
 */
#include "app/data_paths.h"

#include "mailing/settings_file.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"

namespace app {

DataPaths DataPaths::current()
{
    DataPaths p;
    p.dataFolder = platform::folders::userAppData() + QStringLiteral("ktxcstdat/");
    p.mailDataFolder = mailing::MailDataFolder();
    p.customerFile = p.dataFolder + QStringLiteral("clients.csv");
    p.productCatalogue = p.dataFolder + QStringLiteral("config.dat");
    p.lockFile = p.dataFolder + QStringLiteral("tmp.acc");
    p.settingsFile = mailing::SettingsFilePath();
    return p;
}

QString ensureFolder(const QString& folder)
{
    if (platform::folderExists(folder) || platform::createFolder(folder))
        return {};
    return QStringLiteral("Access denied! Creating ") + folder + QStringLiteral(" failed!");
}

int languageFromSystemName(const QString& displayName)
{
    // Any display name containing "Deutsch" gives 0 (German); every other name, an empty one
    // included, gives 1.
    return displayName.contains(QLatin1String("Deutsch")) ? 0 : 1;
}

} // namespace app
