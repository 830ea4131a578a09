/*
 * Builds the customer window's file locations from the platform folder functions. The per-user
 * data folder holds the customer file, product catalogue and lock file, while the settings file
 * lives in the shared mail data folder. Only ensureFolder touches the disk.
 */
#include "common/data_paths.h"

#include "platform/app_folders.h"
#include "platform/atomic_file.h"

namespace common {

DataPaths DataPaths::current()
{
    DataPaths p;
    p.dataFolder = platform::folders::userAppData() + QStringLiteral("ktxcstdat/");
    p.mailDataFolder = common::mailDataFolder();
    p.customerFile = p.dataFolder + QStringLiteral("clients.csv");
    p.productCatalogue = p.dataFolder + QStringLiteral("config.dat");
    p.lockFile = p.dataFolder + QStringLiteral("tmp.acc");
    p.settingsFile = common::settingsFilePath();
    return p;
}

QString mailDataFolder()
{
    return platform::folders::commonAppData() + QStringLiteral("amdata/");
}

QString settingsFilePath()
{
    return mailDataFolder() + QStringLiteral("duvoruza.ini");
}

QString ensureFolder(const QString& folder)
{
    // An existing folder counts as success without another create call; an empty string is the
    // success result.
    if (platform::folderExists(folder) || platform::createFolder(folder))
        return {};
    return QStringLiteral("Access denied! Creating ") + folder + QStringLiteral(" failed!");
}

int languageFromSystemName(const QString& displayName)
{
    // Any name containing "Deutsch", such as "Deutsch (Schweiz)", gives 0; every other name,
    // including an empty one, gives 1.
    return displayName.contains(QLatin1String("Deutsch")) ? 0 : 1;
}

} // namespace common
