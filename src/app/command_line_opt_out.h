#pragma once
// The opt-out list from a terminal or a script, without a window:
//
//   ktxclient [--user-dir DIR] [--common-dir DIR] --opt-out ADDRESS
//   ktxclient [--user-dir DIR] [--common-dir DIR] --opt-in ADDRESS
//   ktxclient [--user-dir DIR] [--common-dir DIR] --list-opt-outs
//
// --opt-out puts ADDRESS on the list with today's date, --opt-in takes it
// off, --list-opt-outs prints every address with the date it was added (tab
// between them). Exits with 0 when done (also when the address was already
// on the list, or not on it), 2 for a wrong argument, an address that is
// none, or a list that cannot be read or written.

namespace app {

// True when the arguments ask for one of the three.
bool isCommandLineOptOut(int argc, char** argv);
// Creates its own QCoreApplication; returns the exit code.
int runCommandLineOptOut(int argc, char** argv);

} // namespace app
