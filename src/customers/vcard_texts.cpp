/*
 * Builds every user-visible text of the vCard export and import in German or English, and turns a
 * read error into one message. vcardTexts fills a VCardTexts for one language choice. describe
 * then combines its parts: the problem text, filled with the property or character set from the
 * error where the text has %1, behind a prefix naming the card and line.
 */
#include "customers/vcard_texts.h"

namespace customers {

using vcard::ReadProblem;

VCardTexts vcardTexts(int language)
{
    // Language 0 selects German; any other number gives English.
    const bool de = language == 0;
    // Picks one of the two UTF-16 literals and turns it into a QString.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };
    VCardTexts x;
    // The '&' marks the menu item's access key in Qt menu texts, so each language places its own.
    x.menuExport = t(u"Kunden e&xportieren (vCard)...", u"E&xport clients (vCard)...");
    x.menuImport = t(u"Kunden &importieren (vCard)...", u"&Import clients (vCard)...");
    x.tipExport = t(u"Alle Kunden als vCard-Datei speichern, für Adressbücher, Telefone und Kontaktserver",
                    u"Save all clients as a vCard file for address books, phones and contact servers");
    x.tipImport = t(u"Kontakte aus einer vCard-Datei als neue Kunden aufnehmen",
                    u"Add the contacts of a vCard file as new clients");
    x.hintListExport = t(u"Liste als vCard exportieren", u"Export list as vCard");
    x.exportCaption = t(u"Kunden als vCard exportieren", u"Export clients as vCard");
    x.importCaption = t(u"Kunden aus vCard importieren", u"Import clients from vCard");
    // Descriptions and pattern lists alternate, separated by '|', and the patterns within a list
    // are joined by ';'.
    x.fileFilter = t(u"vCard-Dateien|*.vcf;*.vcard|Alle Dateien|*.*", u"vCard files|*.vcf;*.vcard|All files|*.*");
    x.defaultFileName = t(u"kunden.vcf", u"clients.vcf");
    x.exported = t(u"%1 Kunden exportiert nach:\n%2", u"%1 clients exported to:\n%2");
    x.existingCaption = t(u"Kunden vorhanden", u"Clients already there");
    // The three closing lines explain the Yes, No and Cancel answers of a three-button question.
    x.existingQuestion = t(u"%1 der %2 Kontakte sind schon Kunden (gleiche E-Mail-Adresse oder Kundennummer).\n\n"
                           u"Ja: diese überspringen\nNein: trotzdem als neue Kunden aufnehmen\n"
                           u"Abbrechen: nichts importieren",
                           u"%1 of the %2 contacts are clients already (same e-mail address or client number).\n\n"
                           u"Yes: skip them\nNo: add them as new clients anyway\nCancel: import nothing");
    x.imported = t(u"%1 Kunden importiert, %2 übersprungen.", u"%1 clients imported, %2 skipped.");
    x.importFailed = t(u"Die Datei %1 kann nicht importiert werden:\n%2\n\nEs wurde nichts importiert.",
                       u"The file %1 cannot be imported:\n%2\n\nNothing has been imported.");
    x.readOnly = t(u"Die Daten werden von einem anderen Benutzer bearbeitet und sind schreibgeschützt. "
                   u"Importieren ist erst möglich, wenn sie wieder frei sind.",
                   u"The data are in use by another user and read-only. "
                   u"Importing is possible once they are free again.");

    // Prefixes for describe(): one with the card number and line, one with the line only when no
    // card is known.
    x.cardAndLine = t(u"Kontakt %1, Zeile %2: ", u"Contact %1, line %2: ");
    x.lineOnly = t(u"Zeile %1: ", u"Line %1: ");
    x.notAVCard = t(u"keine vCard (BEGIN:VCARD erwartet)", u"not a vCard (BEGIN:VCARD expected)");
    x.missingEnd = t(u"der Kontakt endet nicht mit END:VCARD", u"the contact does not end with END:VCARD");
    x.notAContentLine = t(u"keine gültige vCard-Zeile", u"not a valid vCard line");
    x.brokenQuotedPrintable = t(u"fehlerhafte Quoted-Printable-Kodierung in %1",
                                u"broken quoted-printable encoding in %1");
    x.brokenBase64 = t(u"fehlerhafte Base64-Kodierung in %1", u"broken base64 encoding in %1");
    x.unknownCharset = t(u"unbekannter Zeichensatz %1", u"unknown character set %1");
    x.binaryData = t(u"%1 enthält Binärdaten", u"%1 holds binary data");
    x.valueTooLong = t(u"%1 ist länger als 64 KB", u"%1 is longer than 64 KB");
    x.noCards = t(u"die Datei enthält keinen Kontakt", u"the file holds no contact");
    return x;
}

QString VCardTexts::describe(const vcard::ReadError& error) const
{
    QString what;
    // Problems that concern one property or character set fill %1 with error.detail(); the others
    // stand alone.
    switch (error.problem()) {
    case ReadProblem::NotAVCard: what = notAVCard; break;
    case ReadProblem::MissingEnd: what = missingEnd; break;
    case ReadProblem::NotAContentLine: what = notAContentLine; break;
    case ReadProblem::BrokenQuotedPrintable: what = brokenQuotedPrintable.arg(error.detail()); break;
    case ReadProblem::BrokenBase64: what = brokenBase64.arg(error.detail()); break;
    case ReadProblem::UnknownCharset: what = unknownCharset.arg(error.detail()); break;
    case ReadProblem::BinaryData: what = binaryData.arg(error.detail()); break;
    case ReadProblem::ValueTooLong: what = valueTooLong.arg(error.detail()); break;
    case ReadProblem::NoCards: what = noCards; break;
    }
    if (error.card() > 0)
        return cardAndLine.arg(error.card()).arg(error.line()) + what;
    // Without a card, a positive line still goes in front; with neither, only the problem text is
    // returned.
    if (error.line() > 0)
        return lineOnly.arg(error.line()) + what;
    return what;
}

} // namespace customers
