/*
 * Builds the print dialog's captions for a UI language: German for 0 and English for any other
 * value. Each call returns a fresh DruckTexts filled field by field, with formatTitle shared by
 * both languages.
 */
#include "listing/druck_texts.h"

namespace listing {

DruckTexts druckTexts(int language)
{
    DruckTexts t;
    t.formatTitle = QStringLiteral("Format");
    // Only 0 selects German; every other value, negative ones included, gets the English texts.
    if (language == 0) {
        t.caption = QStringLiteral("Drucken");
        t.heading = QStringLiteral("Adressen drucken");
        t.fromLabel = QStringLiteral("Von Datensatz:");
        t.toLabel = QStringLiteral("Bis Datensatz:");
        t.all = QStringLiteral("Alle");
        t.hintSave = QStringLiteral("Speichern");
        t.hintLoad = QStringLiteral("Letzte Druckinformation öffnen");
        t.start = QStringLiteral("Druck starten");
        t.cancel = QStringLiteral("Druck abbrechen");
        t.quit = QStringLiteral("Beenden");
        t.rangeError = QStringLiteral("Ungültiger Druckbereich!");
        t.noData = QStringLiteral("Keine Daten!");
        // The caption of the no-data message box repeats the dialog caption.
        t.noDataCaption = QStringLiteral("Drucken");
    } else {
        t.caption = QStringLiteral("Print");
        t.heading = QStringLiteral("Print adresses");
        t.fromLabel = QStringLiteral("From Recordset:");
        t.toLabel = QStringLiteral("To Recordset::");
        t.all = QStringLiteral("All");
        t.hintSave = QStringLiteral("Save print job info");
        t.hintLoad = QStringLiteral("Show last print job");
        t.start = QStringLiteral("Print");
        t.cancel = QStringLiteral("Cancel");
        t.quit = QStringLiteral("Quit");
        t.rangeError = QStringLiteral("Invalid print range!");
        t.noData = QStringLiteral("No data!");
        t.noDataCaption = QStringLiteral("Print");
    }
    return t;
}

} // namespace listing
