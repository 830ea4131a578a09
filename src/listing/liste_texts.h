#pragma once
// Every text of the customer list window in one language, its search dialog
// included. The column captions are in customer_list_columns.h.
#include <QString>

namespace listing {

struct ListeTexts {
    QString caption; // the same in both languages
    QString hintTakeOver, hintPrint, hintSearch, hintClose, hintSave, hintDiscard;
    QString itemsLabel;    // status panel 0
    QString sortedByLabel; // status panel 2
    QString ascending, descending;
    QString noFurtherMatches, notFound;
    QString dataSaved, saveCaption;
    QString sortingDeleted;
    QString printTitle;
    QString listName; // the list, for screen readers
    QString sortBy;   // the list's context menu: one item per column
    // The search dialog.
    QString findCaption, findWhat, matchCase, findNext, cancel;
};

// 0 German; any other value English.
ListeTexts listeTexts(int language);

// The caption of the box after discarding, the same in both languages.
inline constexpr char16_t kSortingDeletedCaption[] = u"Sort";

} // namespace listing
