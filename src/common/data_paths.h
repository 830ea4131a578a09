#pragma once
// The folders and files of the customer window, each folder ending with '/'.
//   data folder:      per-user data folder + "ktxcstdat/"
//   mail data folder: all-users data folder + "amdata/"
#include <QString>

namespace common {

struct DataPaths {
    QString dataFolder;
    QString mailDataFolder;
    QString customerFile;     // clients.csv
    QString productCatalogue; // config.dat
    QString lockFile;         // tmp.acc
    QString settingsFile;     // duvoruza.ini in the mail data folder

    // The paths below the folders currently configured (platform::folders).
    static DataPaths current();
};

// Creates a missing folder with every missing folder above it. The error
// text when that fails, empty
// when the folder is there afterwards.
QString mailDataFolder();   // all-users folder + "amdata/"
QString settingsFilePath(); // mailDataFolder() + "duvoruza.ini"

QString ensureFolder(const QString& folder);

// The UI language a first start derives from the system language's display
// name: 0 (German) when it contains "Deutsch", else 1 (English).
int languageFromSystemName(const QString& displayName);

} // namespace common
