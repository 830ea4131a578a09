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
//   KTXJOURNAL 1 <start time, ISO>   first line: a run began
//   S <line> <fingerprint> <marker>  the row on that line (from 0) was sent
//   F <line> <fingerprint> <marker>  it failed; the marker is its error text
//   END                              the run walked the whole list
// The fingerprint covers the columns a run never changes (1 to 5 and 7, as
// read), so a journal is never merged into a row that was edited, moved or
// replaced since. A torn last line (a kill during the write) is ignored.
// The file is made with room for the entries (zero bytes after the text),
// so that each entry is written in place; reading stops at the first zero.
//
// Life of a journal: a run creates it (replacing an old one atomically) once
// the operator has agreed to send, appends a line per row, and at the end of
// a run that walked the whole list appends END, writes the list and deletes
// the journal. Any other end (stop, Cancel, refused login, an error, a kill)
// leaves it, and the next run finds an interrupted run when it had sent mails.
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mailing {

QString JournalPath(const QString& listPath);
QString RowFingerprint(const RecipientRow& row);

struct JournalEntry {
    int line = 0; // the list's line, from 0
    QString fingerprint;
    bool sent = false;
    QString marker;
};

struct JournalContent {
    bool exists = false;
    bool finished = false; // END was written
    QList<JournalEntry> entries;
};

// An empty content when there is no journal. Throws FileError when it cannot be read.
JournalContent ReadJournal(const QString& path);

// Puts each entry's marker into its line (shape 3) where the fingerprint
// matches; later entries for a line win. Returns how many lines changed.
int MergeJournal(const QList<JournalEntry>& entries, QStringList& lines);

// What a run finds at its start.
struct InterruptedRun {
    bool found = false;           // a run over this list did not finish, and had sent mails
    QList<JournalEntry> sent;     // its sent rows that still match the list
    QSet<int> sentLines() const;
};

// Merges a journal left by an earlier run into `list` and writes the list
// when that changed it (atomically, in its own format). The journal of a
// finished run, or of one that sent nothing, is deleted; an interrupted
// run's stays until the next run starts its own. Throws FileError.
InterruptedRun RecoverJournal(const QString& listPath, RecipientList& list);

// Whether the list has the journal of a run that did not finish and had sent
// mails (for a notice before a run; reads nothing else).
bool HasInterruptedRun(const QString& listPath);

class MailJournal {
public:
    // Starts the journal of a new run over listPath, replacing an earlier one
    // atomically. `carried`: the sent rows of the interrupted run this run
    // resumes, so that they stay known if this run is interrupted too.
    // `rows`: the list's length, for the room made for the entries.
    MailJournal(const QString& listPath, const QList<JournalEntry>& carried, int rows);

    // On disk when it returns. `line` counts from 0. Throws FileError.
    void record(int line, const RecipientRow& row, bool sent);
    // The run walked the whole list.
    void finish();
    // After the list holds every marker.
    void remove();

private:
    QString m_path;
    platform::DurableAppendFile m_file;
};

} // namespace mailing
