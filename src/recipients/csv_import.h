#pragma once
// Turning a separated text into recipient rows for the import window.
//
// A record is one line of the text, split at the separator into at most
// seven values (name, first name, e-mail, subject, message file, sent,
// attachment); further values are dropped and values are not trimmed.
// A field that begins with a quotation mark is read the way spreadsheet
// programs write CSV: it runs to the closing quotation mark, keeps the
// separators and line breaks inside (the record then takes in the lines up to
// that mark), and a doubled quotation mark stands for one. A quotation mark
// that is never closed, or one inside an unquoted field, is an ordinary
// character. Every other character of a line is kept as it is, a CR too.
#include "platform/text_file.h"
#include "recipients/recipient_table.h"

#include <QString>
#include <QStringList>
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
// holds a comma, else "". Separators inside a quoted field do not count (a
// quotation mark at the start of a line or after ';' or ',' that is closed
// later opens one), and its line breaks do not end a line.
QString DetectSeparator(QStringView text);

// One line without quoting: the first six separators divide it, the seventh
// value ends at the seventh separator, the rest is dropped.
ImportValues SplitImportLine(QStringView line, QStringView sep);

// The records of `count` lines, one at a time.
void forEachImportRecord(qsizetype count, const platform::LineAt& lineAt, QStringView sep,
                         const std::function<void(ImportRecord&&)>& take);
// All records of some lines at once.
std::vector<ImportRecord> importRecords(const QStringList& lines, QStringView sep);

// A first record that is not blank and holds no '@' in its address field
// names the columns: it is no recipient.
bool isColumnNames(const ImportRecord& record);

struct ImportSummary {
    int rows = 0;               // the records that filled a row
    bool columnNames = false;   // the first line named the columns and was left out
};

// Replaces the table's rows by the records of the lines: every cell
// emptied, the row count grown to records + 1 when that is not less than it,
// all rows numbered, record i in row i + 1 (counted after a first line of
// column names, which is left out). The records go straight into the rows.
ImportSummary importIntoTable(RecipientTable& table, qsizetype count, const platform::LineAt& lineAt,
                              QStringView sep);

} // namespace recipients
