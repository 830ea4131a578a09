/*
 * Fills every field of ConfigTexts with either the German or the English wording, chosen once per
 * call from the language number. Messages that are followed by a folder, file names or a reason
 * end in a line break. The two questions carry the placeholders %1 to %3.
 */
#include "settings/config_texts.h"

namespace settings {

ConfigTexts configTexts(int language)
{
    // Only 0 selects German; 1, 2 or -1 all give English.
    const bool de = language == 0;
    // Both literals are null-terminated UTF-16, and only the chosen one is converted into a
    // QString.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };
    ConfigTexts x;
    x.caption = t(u"Einstellungen", u"Configuration");
    x.checkBox1 = t(u"Kundennummer vorschlagen", u"Recommend client number");
    x.label1 = t(u"Artikel", u"Products");
    x.labelPfad = t(u"Datenpfad", u"Data path");
    x.labelBackup = t(u"Sicherungspfad", u"Backup path");
    x.openFolderHint = t(u"Verzeichnis öffnen", u"Open folder");
    x.openDataFolderName = t(u"Datenverzeichnis öffnen", u"Open data folder");
    x.openBackupFolderName = t(u"Sicherungsverzeichnis öffnen", u"Open backup folder");
    x.createBackup = t(u"Sicherung anlegen", u"Create Backup");
    x.restoreData = t(u"Daten wiederherstellen", u"Restore data");
    x.saveSettings = t(u"Einstellungen speichern", u"Save settings");
    x.quit = t(u"Schliessen", u"Quit");
    x.chooseBackupFolder = t(u"Zielordner für Backup wählen", u"Select backup folder");
    x.showFolder = t(u"Ordner anzeigen", u"Show folder");

    x.restored = t(u"Daten wiederhergestellt.", u"Data restored");
    x.restoreFailed = t(u"Fehler bei der Wiederherstellung!", u"ERROR: Restoring data failed!");
    // The two "no path" messages are complete sentences with no line break for anything to follow.
    x.noBackupPath = t(u"Es ist kein Sicherungspfad angegeben. Es wurden keine Daten wiederhergestellt.",
                       u"No backup path is given. No data have been restored.");
    x.noDataPath = t(u"Es ist kein Datenpfad angegeben. Es wurden keine Daten wiederhergestellt.",
                     u"No data path is given. No data have been restored.");
    // Ends in a line break so the folder that follows stands on its own line.
    x.backupFolderMissing = t(u"Der Sicherungsordner ist nicht vorhanden. Es wurden keine Daten "
                              u"wiederhergestellt:\n",
                              u"The backup folder does not exist. No data have been restored:\n");
    x.backupIncomplete = t(u"Die Sicherung ist unvollständig. Diese Dateien konnten nicht kopiert werden:\n",
                           u"The backup is incomplete. These files could not be copied:\n");
    x.folderMissing = t(u"Der Ordner ist nicht vorhanden:\n", u"The folder does not exist:\n");
    x.openFolderFailed = t(u"Der Ordner konnte nicht angezeigt werden:\n", u"The folder could not be shown:\n");
    // Both languages keep all three placeholders, so the same arg() calls fill either text.
    x.restoreQuestion = t(u"Die Daten im Datenordner werden durch die Sicherung ersetzt.\n\n"
                          u"Sicherungsordner: %1\nKundendatei der Sicherung: %2\nAktuelle Kundendatei: %3\n\n"
                          u"Die Dateien, die ersetzt werden, werden vorher in einen Ordner im Datenordner kopiert. "
                          u"Daten wiederherstellen?",
                          u"The data in the data folder will be replaced by the backup.\n\n"
                          u"Backup folder: %1\nCustomer file of the backup: %2\nCurrent customer file: %3\n\n"
                          u"The files that are replaced are first copied into a folder inside the data folder. "
                          u"Restore the data?");
    // Same layout as restoreQuestion, with the backup folder as the one whose files are replaced.
    x.backupQuestion = t(u"Der Sicherungsordner enthält eine neuere Kundendatei als die zu sichernde.\n\n"
                         u"Sicherungsordner: %1\nKundendatei dort: %2\nZu sichernde Kundendatei: %3\n\n"
                         u"Die Dateien, die ersetzt werden, werden vorher in einen Ordner im Sicherungsordner "
                         u"kopiert. Sicherung anlegen?",
                         u"The backup folder holds a newer customer file than the one to be backed up.\n\n"
                         u"Backup folder: %1\nCustomer file there: %2\nCustomer file to back up: %3\n\n"
                         u"The files that are replaced are first copied into a folder inside the backup folder. "
                         u"Create the backup?");
    // Stands where a customer file's time would go, as when fileTime returns an invalid time for a
    // missing file.
    x.noCustomerFile = t(u"(keine)", u"(none)");
    // Starts with two line breaks, so it follows the message after a blank line.
    x.keptIn = t(u"\n\nDie ersetzten Dateien liegen in:\n", u"\n\nThe replaced files are kept in:\n");
    // One leading line break, so it continues directly below restoreFailed.
    x.filesNotCopied = t(u"\nDiese Dateien konnten nicht kopiert werden:\n", u"\nThese files could not be copied:\n");
    // Ends in a line break so the reason starts on the next line.
    x.keepFailed = t(u"Die Dateien, die ersetzt würden, konnten nicht aufbewahrt werden. Es wurde nichts ersetzt.\n",
                     u"The files that would be replaced could not be kept. Nothing has been replaced.\n");
    // Names the same .csv/.dat rule as isRestorableFile; the two must change together.
    x.nothingToRestore = t(u"Im Sicherungsordner sind keine Daten (Dateien mit der Endung .csv oder .dat). Es wurden "
                           u"keine Daten wiederhergestellt:\n",
                           u"The backup folder holds no data (files ending in .csv or .dat). No data have been "
                           u"restored:\n");
    x.dataFolderMissing = t(u"Der Datenordner ist nicht vorhanden. Es wurden keine Daten wiederhergestellt:\n",
                            u"The data folder does not exist. No data have been restored:\n");
    // Covers both a missing data folder and an empty one, as filesInFolder returns the same empty
    // list for each.
    x.nothingToBackUp = t(u"Der Datenordner ist nicht vorhanden oder enthält keine Dateien. Es wurde nichts "
                          u"gesichert:\n",
                          u"The data folder does not exist or holds no files. Nothing has been backed up:\n");
    return x;
}

} // namespace settings
