/*
 * Fills every text field of the mail window with its German or English wording, choosing for each
 * field by one flag taken from the language number.
 */
#include "mailing/new_mail_texts.h"

namespace mailing {

NewMailTexts newMailTexts(int language)
{
    const bool de = language == 0;
    // Each call returns the German literal for language 0 and the English one for any other value,
    // so every new text needs both wordings in one call.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };

    // Every field of NewMailTexts is assigned below; a field added to the struct but not here
    // stays an empty string.
    NewMailTexts x;
    x.labelUser = t(u"Mailadresse", u"Mail address");
    x.labelPassword = t(u"Passwort", u"Password");
    x.labelMail = t(u"Senden an ...", u"Send to ...");
    x.labelSubject = t(u"Thema", u"Subject");
    x.labelMessage = t(u"Mitteilung", u"Message");
    x.labelMailNr = t(u"MailNr.:", u"Mail No.:");
    x.labelPatch = t(u"Anhang", u"Attachment");
    x.labelDate = t(u"Datum", u"Date");
    x.labelTime = t(u"Uhrzeit", u"Time");
    x.checkBox1 = t(u"Nächstes Mailing automatisch starten am:", u"Start automated mailing at:");

    // The numbers in these field names are the window's control names and do not run in toolbar
    // order.
    x.hintToolButton1 = t(u"Empfängerliste", u"Recipient list");
    x.hintToolButton2 = t(u"Einstellungen speichern", u"Save settings");
    x.hintToolButton3 = t(u"Mailing starten", u"Run mailing");
    x.hintToolButton4 = t(u"Mailing stoppen", u"Abort mailing");
    x.hintToolButtonCheck = t(u"Prüfe Onlineverbindung", u"Check internet connection");
    x.hintToolButton8 = t(u"Testmail", u"Test mail");
    x.hintToolButton14 = t(u"Felder löschen", u"Delete fields");
    x.hintToolButton6 = t(u"Messagetext kopieren", u"Copy message text");
    x.hintToolButton19 = t(u"Textdatei im Messagefeld öffnen", u"Open tex file");
    x.hintToolButton11 = t(u"Standard Mailtext öffnen", u"Open default mail message");
    x.hintToolButton12 = t(u"Text speichern", u"Save message");
    x.hintToolButton7 = t(u"Sprache", u"Language");
    x.hintToolButton15 = t(u"Über ZodIzuz", u"About ZodIzuz...");
    x.hintToolButton16 = t(u"Hilfe", u"Help");
    x.hintToolButton13 = t(u"Online Update", u"Online update");
    x.hintToolButton18 = t(u"Beenden", u"Quit");

    x.noRecipient = t(u"Bitte eine Empfängeradresse angeben!", u"Pls enter a recipient mail address!");
    x.attachQuestion = t(u"Möchten Sie eine Datei anhängen?", u"Do you want to attach a file?");
    x.connected = t(u"Verbunden", u"Connected");
    x.settingsSaved = t(u"Einstellungen gespeichert.", u"Settings saved.");
    x.runActiveNote = t(u"Solange das Mailing läuft, sind Start, Testmail, Empfängerliste und "
                        u"Textänderungen gesperrt.",
                        u"While the mailing runs, starting, test mail, recipient list and text "
                        u"changes are locked.");
    x.folderDropped = t(u"Ein Ordner kann nicht geladen werden. Bitte eine Textdatei ablegen.",
                        u"A folder cannot be loaded. Please drop a text file.");
    x.scheduleNotStarted = t(u"Das geplante Mailing wurde nicht gestartet: Die Einstellungen konnten "
                             u"nicht gespeichert werden.",
                             u"The scheduled mailing was not started: the settings could not be saved.");
    // %1 and %2 are left for the caller to fill with the server and the reason; the 20 seconds are
    // fixed words in both languages, not a placeholder.
    x.scheduleWaitingOffline = t(u"Geplantes Mailing wartet: Der Mailserver %1 ist nicht erreichbar (%2). "
                                 u"Nächster Versuch in 20 Sekunden.",
                                 u"Scheduled mailing waiting: the mail server %1 cannot be reached (%2). "
                                 u"Next try in 20 seconds.");
    x.scheduleWaitingBusy = t(u"Geplantes Mailing wartet, bis die Testmail versendet ist.",
                              u"Scheduled mailing waiting until the test mail has been sent.");
    // Worded to stand in the %2 place of scheduleWaitingOffline, hence lower case and without a
    // full stop.
    x.noMailServer = t(u"kein Mailserver mit gültiger Portnummer eingetragen",
                       u"no mail server with a valid port number entered");
    // Nothing is cached: each call builds all the texts afresh.
    return x;
}

} // namespace mailing
