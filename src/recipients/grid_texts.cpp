#include "recipients/grid_texts.h"

namespace recipients {

namespace {

QString t(int language, const char16_t* german, const char16_t* english)
{
    return QString::fromUtf16(language == 0 ? german : english);
}

} // namespace

GridTexts gridTexts(int l)
{
    GridTexts x;
    x.caption = t(l, u"Empfänger", u"Recipients");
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
    return x;
}

} // namespace recipients
