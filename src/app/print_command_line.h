#pragma once
// Printing without a window, into a PDF file, from a terminal or a job:
//
//   ktxclient [--user-dir DIR] [--common-dir DIR] --print-addresses FILE.pdf
//             [--from N] [--to M] [--layout de|uk|us]
//   ktxclient [--user-dir DIR] [--common-dir DIR] --print-list FILE.pdf [--language de|en]
//
// The address blocks of the customer records N to M (all without --from and
// --to; --from alone runs to the last record, --to alone starts at the first)
// in the German (de) or an English layout (uk, us); or the customer list in
// file order with the list window's default column widths, its captions and
// title in German (de) or English (en). The exit code is 0 when the PDF is
// written, 2 when it is not (a bad option or value, no customer file, an
// output file that cannot be written, an output among the program's own
// files); then no file is left behind.
//
// This part reads the arguments; the printing itself needs the window
// library's canvas (app/gui/command_line_printing.h).
#include "listing/address_blocks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

struct PrintCommand {
    enum class Kind { Addresses, List };
    Kind kind = Kind::Addresses;
    QString output;
    std::optional<qint64> from; // --from, at least 1
    std::optional<qint64> to;   // --to, at least from
    listing::AddressLayout layout = listing::AddressLayout::German;
    int language = 0;           // of texts, captions and title: 0 German, 1 English
};

struct PrintCommandParse {
    std::optional<PrintCommand> command;
    QString error; // when there is no command: why, naming the value
};

// True when the arguments ask for a printout (--print-addresses or --print-list).
bool isCommandLinePrinting(int argc, char** argv);

// The arguments after the program name, the folder options already taken out.
PrintCommandParse parsePrintCommand(const QStringList& arguments);

QString printUsage();

// Why the output must not be written, or empty when it may: a file in one of
// the program's folders (the data, mail data and mail list folders) whose
// name does not end in ".pdf" is one of the program's own files or may
// become one (the customer file, a product file, the lock, a list...).
// Symbolic links in the folders' paths are followed.
QString refuseOutput(const QString& output, const QStringList& programFolders);

} // namespace app
