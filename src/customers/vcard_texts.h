#pragma once
// The texts of the vCard export and import, in the main window and the
// customer list window.
#include "customers/vcard_reader.h"

#include <QString>

namespace customers {

struct VCardTexts {
    QString menuExport, menuImport;   // menu items of the main window
    QString tipExport, tipImport;     // their status tips (also read out by screen readers)
    QString hintListExport;           // the customer list's toolbar button
    QString exportCaption, importCaption; // file dialogs
    QString fileFilter;               // "description|patterns" pairs
    QString defaultFileName;
    QString exported;        // %1 customers, %2 the file
    QString existingCaption;
    QString existingQuestion; // %1 cards that are customers already, %2 cards in all
    QString imported;         // %1 added, %2 skipped
    QString importFailed;     // %1 the file, %2 why
    QString readOnly;         // an import refused in a read-only copy

    // Why a file could not be read, naming the card and line.
    QString describe(const vcard::ReadError& error) const;

    // The parts of describe().
    QString cardAndLine, lineOnly; // %1 card, %2 line / %1 line
    QString notAVCard, missingEnd, notAContentLine, brokenQuotedPrintable, brokenBase64, unknownCharset,
        binaryData, valueTooLong, noCards; // %1 the property or character set where it applies
};

// 0 German; any other value English.
VCardTexts vcardTexts(int language);

} // namespace customers
