#include "mailing/mail_texts.h"

namespace mailing {

namespace {

MailTexts german()
{
    MailTexts t;
    t.listNotFoundQuestion = QStringLiteral("Keine Empfängerliste gefunden. Möchten Sie selbst danach suchen?");
    t.listNotFound = QStringLiteral(" Empfängerliste nicht gefunden!");
    t.sendQuestion = QStringLiteral("Mailing an %1 Empfänger aus %2 versenden?");
    t.mailingStarted = QStringLiteral("Mailing gestartet. Bitte warten...");
    t.resumeQuestion = QStringLiteral("Das letzte Mailing aus %1 wurde nicht beendet (%2 Mail(s) versendet).\n\n"
                                      "Ja: nur die Zeilen senden, die dabei noch nicht versendet wurden.\n"
                                      "Nein: die ganze Liste senden.");
    t.expectedEnd = QStringLiteral("Voraussichtliches Ende: %1");
    t.retryWaiting = QStringLiteral("Der Mailserver nimmt die Mail vorübergehend nicht an. "
                                    "Neuer Versuch um %1 (%2 von %3)...");
    t.defaultTextCaption = QStringLiteral("Mailinhalt");
    t.defaultTextQuestion = QStringLiteral("Keine Text/Html-Datei angegeben. Standardtext verwenden?");
    t.emptyMail = QStringLiteral(" Leere Mail!");
    t.invalidAddress = QStringLiteral(" Mailadresse fehlt oder ungültig!");
    t.messageNotText = QStringLiteral(" Mitteilungsdatei ist keine Textdatei!");
    t.messageTooLarge = QStringLiteral(" Mitteilungsdatei zu groß (über %1 MB)!");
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
    t.portQuestion = QStringLiteral("Sie verwenden eine ungewöhnliche Portnummer (Standard=25). "
                                    "Ist diese Nummer korrekt?");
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

MailTexts english()
{
    MailTexts t;
    t.listNotFoundQuestion = QStringLiteral("Recipient list not found. Do you want to search yourself?");
    t.listNotFound = QStringLiteral(" recipient list not found!");
    t.sendQuestion = QStringLiteral("Send mailing to %1 recipients of %2 ?");
    t.mailingStarted = QStringLiteral("Mailing running. Please wait...");
    t.resumeQuestion = QStringLiteral("The last mailing of %1 did not finish (%2 mail(s) sent).\n\n"
                                      "Yes: send only the rows it has not sent.\n"
                                      "No: send the whole list.");
    t.expectedEnd = QStringLiteral("Expected end: %1");
    t.retryWaiting = QStringLiteral("The mail server does not take the mail for the moment. "
                                    "Next try at %1 (%2 of %3)...");
    t.defaultTextCaption = QStringLiteral("Mail content");
    t.defaultTextQuestion = QStringLiteral("No content file specified. Use default text?");
    t.emptyMail = QStringLiteral(" Empty mail message!");
    t.invalidAddress = QStringLiteral(" Invalid mail address!");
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

const MailTexts& mailTexts(int language)
{
    static const MailTexts de = german();
    static const MailTexts en = english();
    return language == 0 ? de : en;
}

} // namespace mailing
