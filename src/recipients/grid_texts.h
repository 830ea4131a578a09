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
};

GridTexts gridTexts(int language);
LoeschenTexts loeschenTexts(int language);
ImportTexts importTexts(int language);

// What panel 0 of the editor shows after a load, in both languages.
inline constexpr char16_t kLoadedLinesLabel[] = u"Zeilen: ";
// The file names the editor knows.
inline constexpr char16_t kDefaultListName[] = u"Sendlist.csv";
inline constexpr char16_t kOpenListName[] = u"sendlist.csv";
inline constexpr char16_t kUntitledName[] = u"untitled.csv";
inline constexpr char16_t kListFilter[] = u"CSV (*.csv)|*.csv|All|*.*";
inline constexpr char16_t kSaveListFilter[] = u"CSV (*.csv)|*.csv|Alle|*.*";
inline constexpr char16_t kAnyFileFilter[] = u"All|*.*";
inline constexpr char16_t kImportOpenFilter[] = u"csv|*.csv|Alle|*.*";

} // namespace recipients
