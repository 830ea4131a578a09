#pragma once
// Every text of the settings dialog in one language.
#include <QString>

namespace settings {

struct ConfigTexts {
    QString caption;
    QString checkBox1;
    QString label1;        // above the products
    QString labelPfad;     // data path
    QString labelBackup;   // backup path
    QString openFolderHint;
    // The two open-folder buttons share their hint; a screen reader tells
    // them apart by these names.
    QString openDataFolderName, openBackupFolderName;
    QString createBackup, restoreData, saveSettings, quit;
    QString chooseBackupFolder; // the backup folder chooser's caption
    QString showFolder;         // the folder viewer's caption

    // Messages.
    QString restored;
    QString restoreFailed;
    QString noBackupPath, noDataPath;
    QString backupFolderMissing; // followed by the folder
    QString backupIncomplete;    // followed by the names, one per line
    QString folderMissing;       // open-folder with a folder that is not there
    QString openFolderFailed;    // the desktop has no file manager

    // Before files are replaced: %1 the folder copied from, %2 the time of its
    // customer file, %3 the time of the customer file it replaces.
    QString restoreQuestion;
    QString backupQuestion;
    QString noCustomerFile;      // in place of a time
    QString keptIn;              // followed by the folder of the replaced files
    QString filesNotCopied;      // after restoreFailed, followed by the names
    QString keepFailed;          // followed by the reason
    QString nothingToRestore;    // followed by the backup folder
    QString dataFolderMissing;   // restore: followed by the folder
    QString nothingToBackUp;     // followed by the data folder
};

// 0 German; any other value English.
ConfigTexts configTexts(int language);

} // namespace settings
