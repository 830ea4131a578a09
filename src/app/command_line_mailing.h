#pragma once
// Unattended sending without a window, for cron or a systemd timer:
//
//   ktxclient [--user-dir DIR] [--common-dir DIR] --send-mailing [--resume [--resend-uncertain]] [LIST]
//   ktxclient [--user-dir DIR] [--common-dir DIR] --send-mailing --dry-run DIR [LIST]
//
// Runs one mailing over LIST (default: sendlist.csv in the mail list folder)
// with the account stored in the mail settings file, as a scheduled run does:
// no question, the port as stored. Writes the markers back into the list,
// prints each row and a summary. When the list's last run did not finish
// (killed, stopped), --resume sends only the rows that run had not sent;
// without it the whole list is sent and standard error says so. Rows whose
// mail went out without the server's answer (delivery uncertain) are left
// out by --resume; --resend-uncertain sends them too. Rows whose address is
// on the opt-out list get no mail and count neither as sent nor as failed.
// Exits with
//   0  every row's mail went out
//   1  the run went through, but at least one row failed, is uncertain or had
//      an empty message; or the list was changed by another program during
//      the run (the results are then in the journal only)
//   2  the run could not start or ended early (another run, the builder or
//      the editor holds the list; --resume with a journal that no longer fits
//      the list; no account data, no list, an unreadable settings file,
//      message file or attachment, a bad port, the mail server refused the
//      login, the journal could not be written)
// With --dry-run every mail is composed as the run would send it and written
// into DIR as "<row>-<address>.eml"; nothing is sent, no marker written, no
// journal made. Exits with 0 when every mail was composed, 1 when some rows
// could not be (named on standard error), 2 when the dry run could not start.
// Needs no display: it runs before any window object exists.

namespace app {

// True when the arguments ask for it (--send-mailing or --send-mailing=LIST).
bool isCommandLineMailing(int argc, char** argv);
// Creates its own QCoreApplication; returns the exit code.
int runCommandLineMailing(int argc, char** argv);

} // namespace app
