/*
 * Builds the texts of the recipient list editor, its row deletion dialog and its import window
 * from paired German and English literals, choosing one of each pair by a language number. Two
 * further functions compose what the import window reports after an import from those texts and a
 * count. Each builder fills a new struct on every call, so a change of language means calling it
 * again and replacing the copy the window holds.
 */
#include "recipients/grid_texts.h"

namespace recipients {

namespace {

// Language 0 takes the German literal and any other value the English one. fromUtf16 reads the
// null-terminated char16_t literal, so umlauts and ß come through as written.
QString t(int language, const char16_t* german, const char16_t* english)
{
    return QString::fromUtf16(language == 0 ? german : english);
}

} // namespace

GridTexts gridTexts(int l)
{
    GridTexts x;
    x.caption = t(l, u"Empfänger", u"Recipients");
    // Column 0 is the row-number column and gets no caption. "Name" and "Email" read the same in
    // both languages, so they do not go through t.
    x.headers = {QString(),
                 QStringLiteral("     Name"),
                 t(l, u"     Vorname", u"     Prename"),
                 QStringLiteral("     Email"),
                 t(l, u"     Thema", u"     Subject"),
                 t(l, u"     Textdatei", u"     Message file"),
                 t(l, u"     Gesendet", u"     Send"),
                 t(l, u"     Anhang", u"     Attachment")};
    x.hintNew = t(l, u"Neu", u"New");
    x.hintLoad = t(l, u"Empfängerliste laden", u"Load recipients list");
    x.hintSave = t(l, u"Liste speichern", u"Save list");
    x.hintInsertRow = t(l, u"Zeile einfügen", u"Insert row");
    x.hintRemoveRow = t(l, u"Zeile entfernen", u"Remove row");
    x.hintSaveAs = t(l, u"Liste speichern unter...", u"Save list as...");
    x.hintCopy = t(l, u"Kopieren", u"Copy");
    x.hintPaste = t(l, u"Einfügen", u"Paste");
    x.hintClear = t(l, u"Gesamte Liste löschen", u"Clear list");
    x.hintInsertFile = t(l, u"Datei einfügen", u"Insert file path");
    x.hintDuplicate = t(l, u"Aktuellen Spalteninhalt duplizieren", u"Duplicate content of current column");
    x.hintViewFile = t(l, u"Datei anzeigen", u"View file");
    x.hintImport = t(l, u".csv importieren", u"Import .csv");
    x.hintHelp = t(l, u"Hilfe", u"Help");
    x.hintQuit = t(l, u"Schliessen", u"Quit");
    x.tableName = t(l, u"Empfängerliste", u"Recipient list");
    x.noAddressToSave = t(l, u"Bitte geben Sie mindestens eine Empfänger-Mail an, um Daten zu speichern.",
                          u"Enter at least a recipient mail address to save data.");
    x.rowLimit = t(l, u"Zeilenlimit erreicht. Keine neue Zeile möglich!",
                   u"Reached row limit. No more rows available!");
    x.deleteList = t(l, u"Liste löschen?", u"Delete list?");
    x.linesLabel = t(l, u"Zeilen: ", u"Lines: ");
    x.saveChanges = t(l, u"Änderungen speichern?", u"Save changes?");
    // %1 and %2 are left for the caller's QString::arg: first the row, then the column's name.
    x.unfitValue = t(l,
                     u"Zeile %1, Spalte \"%2\": Ein Wert darf weder ein Semikolon (;) noch einen Zeilenumbruch "
                     u"enthalten, sonst verschiebt er die Spalten der Liste. Die Liste wurde nicht gespeichert.",
                     u"Row %1, column \"%2\": a value must contain neither a semicolon (;) nor a line break, or "
                     u"it shifts the list's columns. The list was not saved.");
    return x;
}

LoeschenTexts loeschenTexts(int l)
{
    LoeschenTexts x;
    x.caption = t(l, u"Zeilen löschen", u"Delete rows");
    x.currentRow = t(l, u"Aktuelle Zeile löschen", u"Delete current row");
    x.fromRow = t(l, u"Von Zeilennr.:", u"From row:");
    x.toRow = t(l, u"Bis Zeilennr.:", u"To row:");
    x.cancel = t(l, u"Abbrechen", u"Cancel");
    x.invalidFrom = t(l, u"Ungültige Zeilennummer VON!", u"Invalid row number FROM!");
    x.invalidTo = t(l, u"Ungültige Zeilennummer BIS!", u"Invalid row number TO!");
    x.badRange = t(l, u"Zeilennummern müssen größer 0 und BIS darf nicht kleiner als VON sein!",
                   u"Row numbers have to be greater than 0 and FROM has to be equal or less than TO!");
    return x;
}

ImportTexts importTexts(int l)
{
    ImportTexts x;
    // "Import" is the same word in both languages.
    x.caption = QStringLiteral("Import");
    x.hintNew = t(l, u"Neu", u"New");
    x.hintLoad = t(l, u"Datei laden", u"Load file");
    x.hintSave = t(l, u"Speichern", u"Save");
    x.hintCopy = t(l, u"Kopieren", u"Copy");
    x.hintImport = t(l, u"Daten importieren", u"Import data");
    x.hintHelp = t(l, u"Hilfe", u"Help");
    x.hintQuit = t(l, u"Beenden", u"Quit");
    x.separator = t(l, u"Trennzeichen", u"Separator");
    x.semicolon = t(l, u"Semikolon ;", u"Semicolon ;");
    x.comma = t(l, u"Komma ,", u"Comma ,");
    x.textName = t(l, u"CSV-Text", u"CSV text");
    x.noSeparator = t(l, u"Bitte Trennzeichen angeben!", u"Specify a separator pls!");
    // The singular has its own text without a placeholder; importedMany takes the count as %1.
    x.importedOne = t(l, u"1 Zeile übernommen", u"1 row imported");
    x.importedMany = t(l, u"%1 Zeilen übernommen", u"%1 rows imported");
    // The leading blank is needed because importedText appends this note directly after the count
    // text.
    x.columnNamesSkipped = t(l, u" (erste Zeile: Spaltennamen, nicht übernommen)",
                             u" (first line: column names, not imported)");
    x.unfitOne = t(l,
                   u"Ein Wert enthält ein Semikolon (;) oder einen Zeilenumbruch, den eine Empfängerliste nicht "
                   u"aufnehmen kann. Er steht unverändert in der Tabelle; bitte korrigieren Sie ihn vor dem "
                   u"Speichern.",
                   u"One value contains a semicolon (;) or a line break, which a recipient list cannot hold. It "
                   u"is in the table as it was; please correct it before saving.");
    x.unfitMany = t(l,
                    u"%1 Werte enthalten ein Semikolon (;) oder einen Zeilenumbruch, den eine Empfängerliste nicht "
                    u"aufnehmen kann. Sie stehen unverändert in der Tabelle; bitte korrigieren Sie sie vor dem "
                    u"Speichern.",
                    u"%1 values contain a semicolon (;) or a line break, which a recipient list cannot hold. They "
                    u"are in the table as they were; please correct them before saving.");
    return x;
}

// For example, rows 1 gives "1 row imported", and rows 3 with the first line skipped gives "3 rows
// imported (first line: column names, not imported)". Zero rows also take the plural form, as "0
// rows imported".
QString importedText(const ImportTexts& texts, int rows, bool columnNamesSkipped)
{
    const QString count = rows == 1 ? texts.importedOne : texts.importedMany.arg(rows);
    return columnNamesSkipped ? count + texts.columnNamesSkipped : count;
}

// A count of exactly one picks the singular text; any other count fills %1 of the plural text.
QString unfitImportedText(const ImportTexts& texts, int values)
{
    return values == 1 ? texts.unfitOne : texts.unfitMany.arg(values);
}

} // namespace recipients
