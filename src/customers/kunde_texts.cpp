/*
 * Builds the main window's texts for one language, with each text picked by a single lambda from a
 * German and an English literal, and every call building a fresh set. titleInLanguage looks a
 * title up by its position in either language's title list and returns the word at that position
 * in the wanted language.
 */
#include "customers/kunde_texts.h"

namespace customers {

KundeTexts kundeTexts(int language)
{
    // Only 0 is German; 1, 2 or a negative value all give English.
    const bool de = language == 0;
    // The literals are zero-terminated UTF-16 with static storage, so fromUtf16 reads each one up
    // to its terminating zero.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };

    KundeTexts x;
    x.helpFileName = t(u"ktxclient.chm", u"ktxcliente.chm");
    x.caption = t(u"Kundendaten", u"Client data");

    x.label3 = t(u"Kundennummer", u"Client No.");
    x.label10 = t(u"Datum", u"Date");
    x.label13 = t(u"Anrede", u"Title");
    x.label4 = t(u"Name", u"Name");
    x.label5 = t(u"Vorname", u"First name");
    x.label16 = t(u"Firmenname", u"Company name");
    x.label11 = t(u"Email", u"Email");
    x.label6 = t(u"Strasse", u"Street");
    x.label12 = t(u"Nr.", u"No.");
    x.label9 = t(u"Land", u"Country");
    x.label7 = t(u"PLZ", u"ZIP");
    x.label8 = t(u"Ort", u"Cty");
    x.label14 = t(u"Telefon", u"Telephone");
    x.label17 = t(u"Mobil", u"Mobile phone");
    x.label15 = t(u"Fax", u"Fax");
    x.label2 = t(u"Artikelnummer/Bezeichnung", u"Product number/description");
    x.label1 = t(u"Artikel", u"Product");
    // The two lists pair up by index: Herr with Mr., Frau with Mrs., Firma with Company.
    // titleInLanguage relies on this, so an entry added to one list needs its partner at the same
    // place in the other.
    x.titles = de ? QStringList{QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Firma")}
                  : QStringList{QStringLiteral("Mr."), QStringLiteral("Mrs."), QStringLiteral("Company")};

    x.hintButton1 = t(u"Erster Datensatz", u"First record");
    x.hintButton2 = t(u"Vorheriger Datensatz", u"Previous record");
    x.hintButton3 = t(u"Neuen Datensatz anlegen", u"Create new record");
    x.hintButton4 = t(u"Nächster Datensatz", u"Next record");
    x.hintButton5 = t(u"Letzter Datensatz", u"Last record");
    x.hintButton6 = t(u"Speichern", u"Save");
    x.hintButton7 = t(u"Datensatz löschen", u"Delete record");
    x.hintButton8 = t(u"Suchen", u"Find");
    x.hintButton9 = t(u"Einstellungen", u"Settings");
    x.hintButton10 = t(u"ZodIzuz starten", u"Run ZodIzuz");
    x.hintButton11 = t(u"Mailingliste erstellen", u"Create mailing list");
    x.hintButton12 = t(u"Menü", u"Menu");
    x.hintBitBtn1 = t(u"Mail senden", u"Send mail");
    x.hintBtnTel = t(u"Telefonnummer wählen", u"Dial telephone number");

    x.nameButtonFree = t(u"Zugriff freigeben", u"Unlock data");

    // '&' marks the letter that picks the item while its menu is open.
    x.menuSprache = t(u"&Sprache", u"&Language");
    x.menuEnglisch = t(u"&Englisch", u"&English");
    x.menuDeutsch = t(u"&Deutsch", u"&German");
    x.menuDrucken = t(u"&Drucken", u"&Print");
    x.menuAdressen = t(u"&Adressen", u"&Addresses");
    x.menuListe = t(u"&Kundenliste", u"List&view");
    x.menuUpdates = t(u"Nach &Updates suchen...", u"Find &updates...");
    x.menuHilfe = t(u"&Hilfe", u"&Help");
    x.menuAbout = t(u"&Über...", u"&About...");
    x.menuBeenden = t(u"&Beenden", u"&Quit");

    x.tapiFunctionMissing = t(u"Funktion nicht gefunden!", u"Funcion not found!");
    x.tapiMissing = t(u"Kein Programm für Telefonanrufe eingerichtet. Feature nicht verfügbar!",
                      u"No application for telephone calls is set up. Feature not available!");
    x.dialQuestion = t(u"Telefonnr jetzt wählen?", u"Dial now?");
    x.dialCaption = t(u"Wählen", u"Dial");
    x.noPhoneNumber = t(u"Keine Telefonnummer!", u"No telephone number!");
    x.savePrompt = t(u"Jetzt speichern?", u"Save now?");
    x.savePromptCaption = t(u"Daten geändert", u"Data changed");
    x.closePrompt = t(u"Vor dem Beenden speichern?", u"Save now?");
    // %1 and %2 are placeholders for QString::arg, filled in that order with the customer number
    // and the name, in both languages alike.
    x.deleteQuestion = t(u"Diesen Kunden und seine Artikel löschen?\n\nKundennummer: %1\nName: %2",
                         u"Delete this client and its products?\n\nClient No.: %1\nName: %2");
    x.deleteCaption = t(u"Datensatz löschen", u"Delete record");
    // %1 takes the number and %2 the other customer it already belongs to; the German and the
    // English text keep the placeholders in the same order.
    x.numberTaken = t(u"Die Kundennummer %1 gehört bereits einem anderen Kunden (%2). Beide würden sich "
                      u"dann eine Artikeldatei teilen.\n\nTrotzdem unter dieser Nummer speichern?",
                      u"Client No. %1 already belongs to another client (%2). Both would then share one "
                      u"product file.\n\nSave under this number anyway?");
    x.statusTop = t(u"Dateianfang", u"Top of file");
    x.statusRecord = t(u"Datensatz", u"Record");
    x.statusNewRecord = t(u"Neuen Datensatz anlegen", u"Create new record");
    x.statusEnd = t(u"Dateiende", u"End of file");
    x.statusSaved = t(u"Datensatz gespeichert", u"Record saved");
    x.statusSearchHit = t(u"F3 um weiterzusuchen", u"F3 to find next");
    x.countPrefix = t(u"Kunden:  ", u"Clients:  ");
    x.searchCaption = t(u"Suche", u"Search");
    x.searchPrompt = t(u"Suchbegriff eingeben", u"Enter search string");
    x.emailCaption = t(u"Email", u"E-Mail");
    x.emailWarning = t(u"Überprüfen Sie die Emailadresse!", u"Check e-mail address!");
    x.mailProgramFailed = t(u"Das Mailprogramm konnte nicht gestartet werden.",
                            u"The mail program could not be started.");
    x.fileSizeLimit = t(u"Dateigröße überschreitet das Limit!", u"Filesize exceeds the limit!");
    x.listCreated = t(u"Liste erstellt.", u"List created.");
    x.mailingCaption = t(u"Mailingdaten", u"Mailing data");
    x.noDataFound = t(u"Keine Daten gefunden!", u"No data found!");
    x.invalidSelection = t(u"Ungültige Auswahl", u"Invalid selection");
    x.selectionCaption = t(u"Auswahl", u"Selection");
    // The lock warning joins lockHolder, the holder's user, lockTime, the time and lockNotice, so
    // the blanks at the ends of these pieces are part of its spacing.
    x.lockHolder = t(u"Daten bereits in Bearbeitung. User: ", u"Data already in use by: ");
    x.lockTime = t(u"Zeit: ", u"Time: ");
    x.lockNotice = t(u" Sie erhalten eine Meldung, sobald die Datei wieder frei ist!",
                     u" You will get noticed when editing is possible");
    // Shown both when polling finds the lock free and after the lock has been released by hand.
    x.lockReleased = t(u"Daten freigegeben.", u"Unlocked. You may edit data now");
    x.releaseCaption = t(u"Zugriff", u"Access");
    x.releaseQuestion = t(u"Wenn Sie sicher sind, dass die Datei nicht von einem anderen User verwendet "
                          u"wird, können sie den Zugriff jetzt freigeben. Fortfahren?",
                          u"If you are sure the file is not currently in use by another user you may "
                          u"unlock data now. Continue?");
    x.releaseFailed = t(u"Zugriff verweigert. Führen Sie die Anwendung als Administrator aus!",
                        u"Access denied! Run apoplication as admin!");
    x.readOnlyCaption = t(u"Daten", u"Data");
    x.readOnlyNotice = t(u"Die Daten werden von einem anderen Benutzer bearbeitet und sind schreibgeschützt. "
                         u"Ihre Änderungen wurden nicht gespeichert.",
                         u"The data are in use by another user and read-only. "
                         u"Your changes have not been saved.");
    // %1 takes the reason the customer file could not be read; fileUnreadableNotice below has no
    // placeholder.
    x.fileUnreadable = t(u"Die Kundendatei kann nicht gelesen werden:\n%1\n\n"
                         u"Damit sie nicht überschrieben wird, arbeitet das Programm schreibgeschützt: "
                         u"Es speichert keine Kundendaten und lässt die Sperre anderer Benutzer unberührt. "
                         u"Beheben Sie die Ursache und starten Sie das Programm neu.",
                         u"The customer file cannot be read:\n%1\n\n"
                         u"So that it is not overwritten, the program works read-only: it saves no "
                         u"client data and leaves other users' lock alone. "
                         u"Remove the cause and start the program again.");
    x.fileUnreadableNotice = t(u"Die Kundendatei konnte nicht gelesen werden; das Programm arbeitet "
                               u"schreibgeschützt. Ihre Änderungen wurden nicht gespeichert.",
                               u"The customer file could not be read; the program works read-only. "
                               u"Your changes have not been saved.");
    return x;
}

// Each call builds the full text set up to three times, once for the wanted language and once for
// each list searched.
QString titleInLanguage(const QString& title, int language)
{
    const QStringList wanted = kundeTexts(language).titles;
    // The German list is searched first, then the English one. With language 0 and the title Mrs.,
    // the German list misses it, the English list has it at index 1, and Frau comes back. The
    // match is exact, so Mrs without the dot or with changed case is not found.
    for (const int other : {0, 1}) {
        const qsizetype i = kundeTexts(other).titles.indexOf(title);
        if (i >= 0)
            return wanted[i];
    }
    // A title in neither list, such as one typed by hand, or an empty title comes back unchanged.
    return title;
}

} // namespace customers
