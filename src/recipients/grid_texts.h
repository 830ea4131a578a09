#pragma once
// Every text of the recipient list editor, its row deletion dialog and its
// import window, in one language (0 German, any other value English).
#include "recipients/recipient_table.h"

#include <QString>

#include <array>

namespace recipients {

struct GridTexts {
    QString caption;
    std::array<QString, kColumnCount> headers; // each with five leading blanks; column 0 empty
    // Toolbar hints, in toolbar order.
    QString hintNew, hintLoad, hintSave, hintInsertRow, hintRemoveRow, hintSaveAs, hintCopy,
        hintPaste, hintClear, hintInsertFile, hintDuplicate, hintViewFile, hintImport, hintHelp,
        hintQuit;
    QString tableName; // the table, for screen readers
    // Messages.
    QString noAddressToSave;
    QString rowLimit;
    QString deleteList;
    QString linesLabel; // followed by the count of filled rows
    QString saveChanges;
    // A value the list cannot hold: %1 the row, %2 the column's name.
    QString unfitValue;
};

struct LoeschenTexts {
    QString caption, currentRow, fromRow, toRow, cancel;
    QString invalidFrom, invalidTo, badRange; // the range messages
};

struct ImportTexts {
    QString caption;
    QString hintNew, hintLoad, hintSave, hintCopy, hintImport, hintHelp, hintQuit;
    QString separator, semicolon, comma;
    QString textName; // the CSV text, for screen readers
    QString noSeparator; // import without a chosen separator
    // After an import: the rows it took (%1), with a note when the first line
    // named the columns; and the values a recipient list cannot hold (%1).
    QString importedOne, importedMany, columnNamesSkipped;
    QString unfitOne, unfitMany;
};

GridTexts gridTexts(int language);
LoeschenTexts loeschenTexts(int language);
ImportTexts importTexts(int language);

// What the import window says after an import.
QString importedText(const ImportTexts& texts, int rows, bool columnNamesSkipped);
QString unfitImportedText(const ImportTexts& texts, int values);

// What panel 0 of the editor shows after a load, in both languages.
inline constexpr char16_t kLoadedLinesLabel[] = u"Zeilen: ";
// The file names the editor knows besides the default list (mailing::kDefaultListName).
inline constexpr char16_t kUntitledName[] = u"untitled.csv";
inline constexpr char16_t kListFilter[] = u"CSV (*.csv)|*.csv|All|*.*";
inline constexpr char16_t kSaveListFilter[] = u"CSV (*.csv)|*.csv|Alle|*.*";
inline constexpr char16_t kAnyFileFilter[] = u"All|*.*";
inline constexpr char16_t kImportOpenFilter[] = u"csv|*.csv|Alle|*.*";

} // namespace recipients
