/*
 * Builds the German and the English text tables field by field and hands out one of them by
 * language number. Both tables are built once, on the first call to mailTexts, and live for the
 * rest of the program, so a caller may keep the returned reference. Callers fill the %1 to %4
 * markers with QString::arg, so each marker must mean the same thing in both languages. Texts that
 * start with a blank are appended directly after other text.
 */
#include "mailing/mail_texts.h"

namespace mailing {

namespace {

// Sets every field of MailTexts; a field left out here would stay an empty QString and show as
// blank text in the German interface.
MailTexts german()
{
    MailTexts t;
    t.listNotFoundQuestion = QStringLiteral("Keine Empfängerliste gefunden. Möchten Sie selbst danach suchen?");
    t.listNotFound = QStringLiteral(" Empfängerliste nicht gefunden!");
    t.sendQuestion = QStringLiteral("Mailing an %1 Empfänger aus %2 versenden?");
    t.mailingStarted = QStringLiteral("Mailing gestartet. Bitte warten...");
    // chooseResume fills %4 with notes, each starting with a newline so they stack below the first
    // sentence. The two closing lines describe its buttons: Yes resumes, No sends the whole list,
    // and Cancel ends the run.
    t.resumeQuestion = QStringLiteral("Das letzte Mailing aus %1 (gestartet %2) wurde nicht beendet "
                                      "(%3 Mail(s) versendet).%4\n\n"
                                      "Ja: nur die Zeilen senden, die dabei noch nicht versendet wurden.\n"
                                      "Nein: die ganze Liste senden.");
    // chooseResume passes the uncertain rows still found in the list plus those no longer matched,
    // as one number.
    t.resumeUncertainNote = QStringLiteral("\nBei %1 Zeile(n) ist die Zustellung unsicher: Die Verbindung brach ab, "
                                           "nachdem die Mail übergeben war. Sie werden nur auf Nachfrage erneut "
                                           "gesendet.");
    t.resumeUnmatchedNote = QStringLiteral("\n%1 versendete Zeile(n) stehen nicht mehr (oder nicht eindeutig) in "
                                           "der Liste.");
    t.resumeListChangedNote = QStringLiteral("\nDie Liste wurde seitdem geändert.");
    t.resumeFilesChangedNote = QStringLiteral("\nMitteilungs- oder Anhangdateien wurden seitdem geändert.");
    // Asked only after a Yes to resuming, and only when uncertain rows still match the list. A Yes
    // here sets ResendUncertain.
    t.resendUncertainQuestion = QStringLiteral("Bei %1 Zeile(n) ist unsicher, ob die Mail angekommen ist: Die "
                                               "Verbindung brach ab, nachdem die Mail vollständig übergeben war.\n\n"
                                               "Diese Zeile(n) trotzdem erneut senden?");
    // Asked only when the resume choice is Ask and the journal cannot be read. No ends the run;
    // Yes sends the whole list.
    t.journalUnreadableQuestion = QStringLiteral("Neben der Liste liegt das Journal %1, das dieses Programm nicht "
                                                 "lesen kann (eine andere Version oder beschädigt). Es ist unklar, "
                                                 "welche Mails schon versendet wurden.\n\n"
                                                 "Die ganze Liste senden (das Journal wird dabei ersetzt)?");
    // Shown both in the maroon status and in an error dialog when resuming is preset but sent rows
    // no longer match. %2 is the run's start, formatted with the locale for the language.
    t.notResumedUnmatched = QStringLiteral("Das Mailing wurde nicht fortgesetzt: %1 Zeile(n), die das "
                                           "unterbrochene Mailing vom %2 versendet hat, stehen nicht mehr (oder "
                                           "nicht eindeutig) in der Liste %3. Bitte prüfen Sie die Liste, oder "
                                           "senden Sie die ganze Liste ohne Fortsetzen.");
    // Checked before the unmatched case, so an unreadable journal always gets this text.
    t.notResumedUnreadable = QStringLiteral("Das Mailing wurde nicht fortgesetzt: Das Journal %1 neben der Liste "
                                            "kann nicht gelesen werden (eine andere Version oder beschädigt). "
                                            "Senden Sie die ganze Liste ohne Fortsetzen, oder entfernen Sie das "
                                            "Journal.");
    // writeBack shows this once per run. Later write-backs that fail return quietly, because
    // m_summary.listReplaced is already set.
    t.listReplaced = QStringLiteral("Die Liste %1 wurde während des Mailings von einem anderen Programm geändert. "
                                    "Die Ergebnisse wurden nicht in die Liste geschrieben; sie stehen im Journal "
                                    "%2, und das nächste Mailing bietet an, nur den Rest zu senden.");
    t.journalWriteFailed = QStringLiteral("Das Mailing wurde angehalten, weil das Journal nicht geschrieben werden "
                                          "konnte: Die Mail an %1 (%2) ist dort nicht vermerkt.\n%3");
    t.outcomeSent = QStringLiteral("versendet");
    t.outcomeFailed = QStringLiteral("fehlgeschlagen");
    t.outcomeUncertain = QStringLiteral("Zustellung unsicher");
    t.uncertainNote = QStringLiteral(" Bei %1 Mail(s) ist die Zustellung unsicher.");
    t.interruptedRunNote = QStringLiteral("Das letzte Mailing aus %1 (gestartet %2) wurde nicht beendet: %3 Mail(s) "
                                          "versendet. Die Spalte \"Gesendet\" zeigt den Stand. Beim Speichern kommt "
                                          "er in die Liste, und das nächste Mailing bietet an, nur die übrigen "
                                          "Zeilen zu senden.");
    // showExpectedEnd puts this in the progress bar text and also appends it, after a blank, to
    // mailingStarted to form the run status. %1 is the time alone on the same day, otherwise date
    // and time.
    t.expectedEnd = QStringLiteral("Voraussichtliches Ende: %1");
    // %1 is always a time of day, even when the pause reaches into the next day.
    t.retryWaiting = QStringLiteral("Der Mailserver nimmt die Mail vorübergehend nicht an. "
                                    "Neuer Versuch um %1 (%2 von %3)...");
    t.defaultTextCaption = QStringLiteral("Mailinhalt");
    t.defaultTextQuestion = QStringLiteral("Keine Text/Html-Datei angegeben. Standardtext verwenden?");
    t.emptyMail = QStringLiteral(" Leere Mail!");
    t.invalidAddress = QStringLiteral(" Mailadresse fehlt oder ungültig!");
    t.serverRefused = QStringLiteral(" Vom Mailserver abgelehnt: %1");
    t.sendFailed = QStringLiteral(" Senden fehlgeschlagen: %1");
    t.deliveryUncertain = QStringLiteral(" Zustellung unsicher: Verbindung zu %1 nach dem Absenden verloren, %2");
    t.messageNotText = QStringLiteral(" Mitteilungsdatei ist keine Textdatei!");
    t.messageTooLarge = QStringLiteral(" Mitteilungsdatei zu groß (über %1 MB)!");
    // Set by askOnce when the port is declined or the default text is refused.
    t.mailingAborted = QStringLiteral("Mailing abgebrochen!");
    t.mailsSent = QStringLiteral(" Mail(s) versendet.");
    t.optedOut = QStringLiteral("abgemeldet");
    t.optedOutCount = QStringLiteral(" %1 Empfänger abgemeldet.");
    t.mailError = QStringLiteral("Fehler beim Mailversand. Bitte prüfen Sie Ihre Firewalleinstellungen "
                                 "und die Internetverbindung!");
    t.loginRefused = QStringLiteral("Der Mailserver hat die Anmeldung abgelehnt. Bitte prüfen Sie "
                                    "Mailadresse und Passwort!");
    t.loginRefusedRunEnds = QStringLiteral("Das Mailing wurde beendet, damit das Konto nicht gesperrt wird.");
    t.accountIncomplete = QStringLiteral("Bitte zunächst alle Accountdaten ausfüllen!");
    t.defaultFileMissingQuestion = QStringLiteral("defaultmail.txt nicht gefunden. Neuen Standardtext erstellen?");
    t.portCaption = QStringLiteral("Port");
    // The question of checkPortBeforeSend: Yes keeps the port, and No returns no port, so nothing
    // is sent.
    t.portQuestion = QStringLiteral("Sie verwenden eine ungewöhnliche Portnummer (Standard=25). "
                                    "Ist diese Nummer korrekt?");
    // One entry per line, with an empty QString as a blank line. The words starting with $ stay as
    // written; nothing in this file replaces them.
    t.defaultMessage = {
        QStringLiteral("Sehr geehrte(r) Frau/Herr $PreName $Name,"),
        QString(),
        QStringLiteral("vielen Dank, dass Sie sich für unser Produkt entschieden haben."),
        QStringLiteral("Anbei erhalten Sie Ihre Unterlagen. Bitte bewahren Sie diese sicher auf."),
        QStringLiteral("Für weiter Fragen stehen wir Ihnen gern zur Verfügung."),
        QString(),
        QStringLiteral("Mit freundlichen Grüssen"),
    };
    return t;
}

// Mirrors german field for field, with the same markers in the same places, so switching the
// language never changes how callers fill a text.
MailTexts english()
{
    MailTexts t;
    t.listNotFoundQuestion = QStringLiteral("Recipient list not found. Do you want to search yourself?");
    t.listNotFound = QStringLiteral(" recipient list not found!");
    t.sendQuestion = QStringLiteral("Send mailing to %1 recipients of %2 ?");
    t.mailingStarted = QStringLiteral("Mailing running. Please wait...");
    // The button lines carry the same meaning as in the German text, since chooseResume maps Yes
    // and No the same way for both languages.
    t.resumeQuestion = QStringLiteral("The last mailing of %1 (started %2) did not finish (%3 mail(s) sent).%4\n\n"
                                      "Yes: send only the rows it has not sent.\n"
                                      "No: send the whole list.");
    t.resumeUncertainNote = QStringLiteral("\nFor %1 row(s) delivery is uncertain: the connection broke off after "
                                           "the mail was handed over. They are sent again only if you say so.");
    t.resumeUnmatchedNote = QStringLiteral("\n%1 sent row(s) are no longer in the list (or not only once).");
    t.resumeListChangedNote = QStringLiteral("\nThe list has been changed since.");
    t.resumeFilesChangedNote = QStringLiteral("\nMessage or attachment files have been changed since.");
    t.resendUncertainQuestion = QStringLiteral("For %1 row(s) it is uncertain whether the mail arrived: the "
                                               "connection broke off after the whole mail was handed over.\n\n"
                                               "Send these row(s) again all the same?");
    t.journalUnreadableQuestion = QStringLiteral("Beside the list lies the journal %1, which this program cannot "
                                                 "read (another version, or damaged). It is unclear which mails "
                                                 "were sent already.\n\n"
                                                 "Send the whole list (the journal is replaced)?");
    t.notResumedUnmatched = QStringLiteral("The mailing was not resumed: %1 row(s) that the interrupted mailing of "
                                           "%2 had sent are no longer in the list %3 (or not only once). Please "
                                           "check the list, or send the whole list without resuming.");
    t.notResumedUnreadable = QStringLiteral("The mailing was not resumed: the journal %1 beside the list cannot be "
                                            "read (another version, or damaged). Send the whole list without "
                                            "resuming, or remove the journal.");
    t.listReplaced = QStringLiteral("The list %1 was changed by another program during the mailing. The results "
                                    "were not written into the list; they are in the journal %2, and the next "
                                    "mailing offers to send only the rest.");
    t.journalWriteFailed = QStringLiteral("The mailing was stopped because the journal could not be written: the "
                                          "mail to %1 (%2) is not recorded there.\n%3");
    t.outcomeSent = QStringLiteral("sent");
    t.outcomeFailed = QStringLiteral("failed");
    t.outcomeUncertain = QStringLiteral("delivery uncertain");
    t.uncertainNote = QStringLiteral(" Delivery of %1 mail(s) is uncertain.");
    t.interruptedRunNote = QStringLiteral("The last mailing of %1 (started %2) did not finish: %3 mail(s) sent. The "
                                          "column \"Send\" shows how far it got. Saving puts that into the list, and "
                                          "the next mailing offers to send only the other rows.");
    t.expectedEnd = QStringLiteral("Expected end: %1");
    // Filled by waitBeforeRetry with the time of the next try, the attempt number and
    // m_pacing.retryLimit.
    t.retryWaiting = QStringLiteral("The mail server does not take the mail for the moment. "
                                    "Next try at %1 (%2 of %3)...");
    t.defaultTextCaption = QStringLiteral("Mail content");
    t.defaultTextQuestion = QStringLiteral("No content file specified. Use default text?");
    t.emptyMail = QStringLiteral(" Empty mail message!");
    t.invalidAddress = QStringLiteral(" Invalid mail address!");
    t.serverRefused = QStringLiteral(" Refused by the mail server: %1");
    t.sendFailed = QStringLiteral(" Sending failed: %1");
    t.deliveryUncertain = QStringLiteral(" Delivery uncertain: connection to %1 lost after sending, %2");
    t.messageNotText = QStringLiteral(" Message file is not a text file!");
    t.messageTooLarge = QStringLiteral(" Message file too large (over %1 MB)!");
    t.mailingAborted = QStringLiteral("Mailing aborted!");
    t.mailsSent = QStringLiteral(" Mail(s) send.");
    t.optedOut = QStringLiteral("opted out");
    t.optedOutCount = QStringLiteral(" %1 recipient(s) opted out.");
    t.mailError = QStringLiteral("Mail error! Check your firewall settings and the internet connection!");
    t.loginRefused = QStringLiteral("The mail server refused the login. Please check the mail address "
                                    "and the password!");
    t.loginRefusedRunEnds = QStringLiteral("The mailing was stopped so that the account is not locked.");
    t.accountIncomplete = QStringLiteral("Pls enter your account data first!");
    t.defaultFileMissingQuestion = QStringLiteral("defaultmail.txt not found. Create new default message?");
    t.portCaption = QStringLiteral("Port");
    t.portQuestion = QStringLiteral("You are using an unusual port number (default=25)! Is this number correct?");
    // The English lines here use $Prename, while the German default uses $PreName.
    t.defaultMessage = {
        QStringLiteral("Dear Mrs./Mr. $Prename $Name,"),
        QString(),
        QStringLiteral("Thank you for registering our product."),
        QStringLiteral("Enclosed please find your registration key."),
        QStringLiteral("Feel free to contact us for further information."),
        QString(),
        QStringLiteral("Sincerely"),
    };
    return t;
}

} // namespace

// Language 0 gives German; every other value, negative ones included, gives English. The
// function-local statics are initialised once, even with calls from several threads, by the
// language's rules for local statics.
const MailTexts& mailTexts(int language)
{
    static const MailTexts de = german();
    static const MailTexts en = english();
    return language == 0 ? de : en;
}

} // namespace mailing
