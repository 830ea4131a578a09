#pragma once
// The customers in and out as vCards without a window, from a terminal,
// a script or a cron job:
//
//   ktxclient [--user-dir DIR] [--common-dir DIR] --export-vcard FILE
//   ktxclient [--user-dir DIR] [--common-dir DIR] --import-vcard FILE
//             [--skip-existing | --add-existing]
//
// The export writes every customer of the customer file, in file order, with
// their products, into FILE (atomically). The import adds the cards of FILE
// as new customers (see customers/vcard_import.h) while it holds the lock of
// the data folder, as a copy of the program with a window does; cards that
// are customers already (same e-mail address or number) are skipped or added
// as the option says. Exit codes:
//   0  the file was written / every card was added
//   1  imported, but cards that are customers already were skipped
//   2  nothing was written or imported: a bad option, a file that cannot be
//      read or written or is no vCard file (the card and line are named),
//      no customer file to export, the data in use by another copy, cards
//      that are customers already without --skip-existing or --add-existing,
//      or a signal (SIGTERM, SIGINT, SIGHUP) during the import.
// Needs no display: runs before any window object exists.

namespace app {

// True when the arguments ask for it (--export-vcard or --import-vcard).
bool isCommandLineVCard(int argc, char** argv);
// Creates its own QCoreApplication; returns the exit code.
int runCommandLineVCard(int argc, char** argv);

} // namespace app
