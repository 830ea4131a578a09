#include "listing/liste_texts.h"

namespace listing {

// Builds every user-visible string of the customer list window for a language: 0 picks the German
// text, any other value the English one.
ListeTexts listeTexts(int language)
{
    const bool de = language == 0;
    // Both arguments are string literals, so the chosen pointer stays valid while fromUtf16 copies
    // it.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };

    ListeTexts x;
    // The window caption stays German in both languages, while printTitle has an English
    // counterpart.
    x.caption = QStringLiteral("Kundenliste");
    x.hintTakeOver = t(u"Markierten Datensatz übernehmen", u"Resume selected recordset");
    x.hintPrint = t(u"Liste drucken", u"Print list");
    x.hintSearch = t(u"Liste durchsuchen", u"Search list");
    x.hintClose = t(u"Schliessen", u"Close");
    x.hintSave = t(u"Sortierung speichern", u"Save sorted data");
    x.hintDiscard = t(u"Sortierung verwerfen", u"Delete data sorting");
    x.itemsLabel = t(u"Einträge:", u"Items:");
    x.sortedByLabel = t(u"Sortierung:", u"Sorted by:");
    x.ascending = t(u"aufsteigend", u"in ascending order");
    x.descending = t(u"absteigend", u"in descending order");
    x.noFurtherMatches = t(u"Keine weitere Übereinstimmung gefunden!", u"No further matches found!");
    x.notFound = t(u"Nicht gefunden!", u"Not found!");
    x.dataSaved = t(u"Daten gespeichert.", u"Data saved.");
    x.saveCaption = t(u"Liste speichern", u"Save list");
    x.sortingDeleted = t(u"Gespeicherte Sortierung gelöscht.", u"Saved data sorting deleted.");
    x.printTitle = t(u"Kundenliste", u"Client list");
    x.listName = t(u"Kunden", u"Clients");
    // An ampersand marks the next letter as the keyboard accelerator, so each language sets its
    // own letter, for example S in both texts here but n and N for findWhat.
    x.sortBy = t(u"&Sortieren nach", u"&Sort by");
    x.findCaption = t(u"Suchen", u"Find");
    x.findWhat = t(u"Suchen &nach:", u"Fi&nd what:");
    x.matchCase = t(u"&Groß-/Kleinschreibung beachten", u"Match &case");
    x.findNext = t(u"&Weitersuchen", u"&Find Next");
    x.cancel = t(u"Abbrechen", u"Cancel");
    return x;
}

} // namespace listing
