#pragma once
// Turning a separated text into recipient rows for the import window.
//
// A record is one line of the text, split at the separator into at most
// seven values (name, first name, e-mail, subject, message file, sent,
// attachment); further values are dropped and values are not trimmed.
// A field that begins with a quotation mark is read the way spreadsheet
// programs write CSV: it runs to the closing quotation mark, keeps the
// separators and line breaks inside, and a doubled quotation mark stands for
// one. A quotation mark that is never closed, or one inside an unquoted
// field, is an ordinary character.
#include "recipients/recipient_table.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace recipients {

using ImportValues = std::array<QString, kDataColumns>;

struct ImportRecord {
    bool blank = false; // a line blank after trimming: its row stays empty
    ImportValues values;
};

// ";" when one of the first four lines holds a semicolon, else "," when one
// holds a comma, else "".
QString DetectSeparator(QStringView text);

// One line without quoting: the first six separators divide it, the seventh
// value ends at the seventh separator, the rest is dropped.
ImportValues SplitImportLine(QStringView line, QStringView sep);

// The records of a whole text (lines end with LF, a CR before it is dropped;
// a line end after the last line makes no extra record), one at a time.
void ForEachImportRecord(QStringView text, QStringView sep, const std::function<void(ImportRecord&&)>& take);
// All of them at once.
std::vector<ImportRecord> ImportRecords(QStringView text, QStringView sep);

// Replaces the table's rows by the records of a text: every cell emptied,
// the row count grown to records + 1 when that is not less than it, all rows
// numbered, record i in row i + 1. The records go straight into the rows.
void ImportIntoTable(RecipientTable& table, QStringView text, QStringView sep);

} // namespace recipients
