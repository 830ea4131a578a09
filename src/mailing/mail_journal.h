#pragma once
// The journal of a mailing run: an append-only file beside the recipient list
// ("<list>.journal") that records each row's outcome as soon as it is known,
// on disk before the next mail goes out. A run that is killed or crashes
// leaves its journal behind; the next run over the list merges it into the
// list and can send only the rows that had not gone out.
//
// Numbering: the journal names a row by its line in the list, counted from 0
// as the list's lines are held (line i is lines[i]); a run reports rows to
// its observer counted from 1, as the operator sees them (RowOutcome::row is
// line + 1).
//
// Lines (UTF-8, LF):
//   KTXJOURNAL 2 <start> <list print> <files print>
//                                    first line: the run, as it began
//   S <line> <row print> <marker>    the row on that line (from 0) was sent
//   F <line> <row print> <marker>    it failed; the marker is its own error
//   U <line> <row print> <marker>    the whole mail went out but no reply
//                                    came: the server may have taken it
//   END                              the run walked the whole list
// A journal belongs to one run of one list: its header holds the run's start
// time, the list's print (listFingerprint) and the print of the message and
// attachment files (filesFingerprint) as the run began. A row print covers
// the columns a run never changes (1 to 5 and 7), trimmed, so a row is found
// again after the editor trimmed it, and after it moved as long as it is the
// only such row. A torn last line (a kill during the write) is ignored. The
// file is made with room for the entries (zero bytes after the text), so that
// each entry is written in place; reading stops at the first zero.
//
// Life of a journal: a run creates it (replacing an old one atomically) once
// the operator has agreed to send, appends a line per row, and at the end of
// a run that walked the whole list and left no row uncertain appends END,
// writes the list and deletes the journal. Any other end (stop, Cancel,
// refused login, an error, a kill, an uncertain row) leaves it, and the next
// run finds an interrupted run when it had sent mails or left rows
// uncertain. The list builder, which writes a new list, ends the journal of
// the one it replaces. Everyone who does any of this holds the list's lock
// (list_lock.h).
#include "mailing/mail_window_fields.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mailing {

QString journalPath(const QString& listPath);
QString rowFingerprint(const RecipientRow& row);
// The rows of a list (their row prints, blank lines left out), in order.
QString listFingerprint(const QStringList& lines);
// The message and attachment files the rows of a list name, as they are now
// (path, size and time of change), with the default message file for rows
// that use it.
QString filesFingerprint(const QStringList& lines, const QString& defaultMessageFile);

struct JournalHeader {
    QDateTime started;
    QString listPrint;
    QString filesPrint;
};

struct JournalEntry {
    int line = 0; // the list's line, from 0
    QString fingerprint;
    RowResult result = RowResult::Sent; // Sent, Failed or Uncertain
    QString marker;
};

struct JournalContent {
    bool exists = false;
    bool readable = false; // of this program's kind and version
    bool finished = false; // END was written
    JournalHeader header;
    QList<JournalEntry> entries;
};

// An empty content when there is no journal. Throws FileError when it cannot be read.
JournalContent readJournal(const QString& path);

// Where each entry's row is now: its own line when that still holds the
// row, otherwise the one line that does when there is exactly one; -1.
QList<int> matchJournal(const QList<JournalEntry>& entries, const QStringList& lines);

// Puts each matched entry's marker into its line (shape 3); later entries for
// a line win. Returns how many lines changed.
int mergeJournal(const QList<JournalEntry>& entries, const QList<int>& at, QStringList& lines);

// What a run finds at its start.
struct InterruptedRun {
    // A run over this list did not finish and had sent mails or left rows
    // uncertain; or a journal is there that this program cannot read.
    bool found = false;
    bool unreadable = false;
    JournalHeader header;
    QList<JournalEntry> sent;      // sent rows that still match the list, at their lines now
    QList<JournalEntry> uncertain; // uncertain ones, likewise
    int sentUnmatched = 0;         // sent rows the list no longer holds (or not once)
    int uncertainUnmatched = 0;
    bool listChanged = false;  // the list's rows are not those the run began with
    bool filesChanged = false; // nor its message and attachment files

    QSet<int> sentLines() const;
    QSet<int> uncertainLines() const;
};

// Merges a journal left by an earlier run into `list` and writes the list
// when that changed it (atomically, in its own format). The journal of a
// finished run, or of one that sent nothing and left nothing uncertain, is
// deleted; an interrupted run's stays until the next run starts its own, and
// one that cannot be read is left as it is (and reported). `filesPrint`: the
// files as they are now (filesFingerprint). Throws FileError.
InterruptedRun recoverJournal(const QString& listPath, RecipientList& list, const QString& filesPrint = {});

// Whether the list has the journal of a run that did not finish and had sent
// mails or left rows uncertain, or one that cannot be read (for a notice
// before a run; reads nothing else).
bool hasInterruptedRun(const QString& listPath);

// Deletes the journal of a list that is replaced by a new one (the builder).
// Throws FileError.
void endJournal(const QString& listPath);

class MailJournal {
public:
    // Starts the journal of a new run over listPath, replacing an earlier one
    // atomically. `carried`: the sent (and uncertain) rows of the
    // interrupted run this run resumes, at their lines now, so that they stay
    // known if this run is interrupted too. `rows`: the list's length, for
    // the room made for the entries.
    MailJournal(const QString& listPath, const JournalHeader& header, const QList<JournalEntry>& carried,
                int rows);

    // `line` counts from 0. Throws FileError. A sent or uncertain row is on disk when it returns; a
    // failed one goes with the next that is.
    void record(int line, const RecipientRow& row, RowResult result);
    // The run walked the whole list.
    void finish();
    // After the list holds every marker.
    void remove();

private:
    QString m_path;
    platform::DurableAppendFile m_file;
};

} // namespace mailing
