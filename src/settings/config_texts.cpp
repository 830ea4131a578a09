#include "settings/config_texts.h"

namespace settings {

ConfigTexts configTexts(int language)
{
    const bool de = language == 0;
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
    x.noBackupPath = t(u"Es ist kein Sicherungspfad angegeben. Es wurden keine Daten wiederhergestellt.",
                       u"No backup path is given. No data have been restored.");
    x.noDataPath = t(u"Es ist kein Datenpfad angegeben. Es wurden keine Daten wiederhergestellt.",
                     u"No data path is given. No data have been restored.");
    x.backupFolderMissing = t(u"Der Sicherungsordner ist nicht vorhanden. Es wurden keine Daten "
                              u"wiederhergestellt:\n",
                              u"The backup folder does not exist. No data have been restored:\n");
    x.backupIncomplete = t(u"Die Sicherung ist unvollständig. Diese Dateien konnten nicht kopiert werden:\n",
                           u"The backup is incomplete. These files could not be copied:\n");
    x.folderMissing = t(u"Der Ordner ist nicht vorhanden:\n", u"The folder does not exist:\n");
    x.openFolderFailed = t(u"Der Ordner konnte nicht angezeigt werden:\n", u"The folder could not be shown:\n");
    return x;
}

} // namespace settings
