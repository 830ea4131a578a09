/*
 * Keeps the journal of a mailing run as lines of text and turns it back into what a new run needs.
 * Row, list and file fingerprints are the first 8 bytes of a SHA-1 digest, written as 16 hex
 * digits; they let entries be found again in a list that was edited. startJournal writes the
 * header, the carried entries and a block of zero bytes in one atomic write, and MailJournal then
 * appends entries into that block. readJournal cuts the text at the first zero and at the last
 * line end. recoverJournal chains readJournal, matchJournal and mergeJournal, writes the list when
 * it changed, and keeps the last Sent or Uncertain outcome of each matched row of an unfinished
 * run.
 */
#include "mailing/mail_journal.h"

#include "common/trimmed.h"
#include "mailing/message_text.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <map>
#include <sys/stat.h>

namespace mailing {

namespace {

// The trailing space is part of the magic; parseHeader splits on spaces and so compares parts[0] +
// ' ' with it.
const QByteArray kMagic = "KTXJOURNAL ";
const QByteArray kVersion = "2";
const QByteArray kEnd = "END";

// Any result other than Sent and Uncertain is written as 'F' and reads back as Failed.
char letterOf(RowResult result)
{
    switch (result) {
    case RowResult::Sent: return 'S';
    case RowResult::Uncertain: return 'U';
    default: return 'F';
    }
}

// An unknown letter gives nullopt, so readJournal skips that line.
std::optional<RowResult> resultOf(char letter)
{
    switch (letter) {
    case 'S': return RowResult::Sent;
    case 'F': return RowResult::Failed;
    case 'U': return RowResult::Uncertain;
    default: return std::nullopt;
    }
}

QByteArray entryLine(const JournalEntry& e)
{
    // A marker is one line of the list; a line break would end the entry.
    QString marker = e.marker;
    marker.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return letterOf(e.result) + (' ' + QByteArray::number(e.line)) + ' ' + e.fingerprint.toLatin1() + ' '
        + marker.toUtf8() + '\n';
}

// nullopt for a line that is not a complete entry.
std::optional<JournalEntry> parseEntry(const QByteArray& line)
{
    if (line.size() < 4 || line[1] != ' ')
        return std::nullopt;
    const std::optional<RowResult> result = resultOf(line[0]);
    const qsizetype numberEnd = line.indexOf(' ', 2);
    if (!result || numberEnd < 0)
        return std::nullopt;
    bool ok = false;
    // For "U 12 ab x y", numberEnd is 4 and the line is 12; printEnd is 7, so the print is "ab"
    // and the marker is "x y". The marker is everything after the third field, spaces included.
    const int index = line.mid(2, numberEnd - 2).toInt(&ok);
    const qsizetype printEnd = line.indexOf(' ', numberEnd + 1);
    if (!ok || index < 0 || printEnd < 0)
        return std::nullopt;
    return JournalEntry{index, QString::fromLatin1(line.mid(numberEnd + 1, printEnd - numberEnd - 1)), *result,
                        QString::fromUtf8(line.mid(printEnd + 1))};
}

QByteArray headerLine(const JournalHeader& h)
{
    // The UTC ISO date and the hex prints hold no spaces, so the header splits back into exactly
    // five parts.
    return kMagic + kVersion + ' ' + h.started.toUTC().toString(Qt::ISODate).toLatin1() + ' '
        + h.listPrint.toLatin1() + ' ' + h.filesPrint.toLatin1() + '\n';
}

// nullopt for a first line of another kind or version.
std::optional<JournalHeader> parseHeader(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 5 || parts[0] + ' ' != kMagic || parts[1] != kVersion)
        return std::nullopt;
    JournalHeader h{QDateTime::fromString(QString::fromLatin1(parts[2]), Qt::ISODate),
                    QString::fromLatin1(parts[3]), QString::fromLatin1(parts[4])};
    // A date that does not parse makes the whole journal unreadable, not just its date.
    if (!h.started.isValid())
        return std::nullopt;
    return h;
}

QString shortHash(QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().left(8).toHex());
}

// Room made beforehand for the entries of a run, so that they are written
// in place (DurableAppendFile): about one line per row, 4 MB at the most.
// Entries beyond it make the file grow.
constexpr qint64 kRoomPerRow = 160;
// For 1000 rows the room is 160000 bytes. For 30000 rows it would be 4.8 MB, so it is capped at
// 4194304. For 0 rows it is still 160 bytes, because of max(rows, 1).
constexpr qint64 kMostRoom = 4 * 1024 * 1024;

// Writes the journal's start (and its room of zero bytes) atomically;
// returns the size of its text.
qint64 startJournal(const QString& path, const JournalHeader& header, const QList<JournalEntry>& carried, int rows)
{
    QByteArray text = headerLine(header);
    for (const JournalEntry& e : carried)
        text += entryLine(e);
    // The offset where the text ends and the zero room begins; MailJournal's constructor passes it
    // to DurableAppendFile.
    const qint64 end = text.size();
    text.append(std::min(kMostRoom, std::max<qint64>(rows, 1) * kRoomPerRow), '\0');
    platform::writeFileAtomically(path, text);
    return end;
}

} // namespace

QString journalPath(const QString& listPath)
{
    return listPath + QStringLiteral(".journal");
}

QString rowFingerprint(const RecipientRow& row)
{
    // The NUL after each column keeps ("ab", "c") and ("a", "bc") apart. The sent column is left
    // out, so a marker written into a row never changes its print.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString* column : {&row.name, &row.firstName, &row.email, &row.subject, &row.textFile,
                                  &row.attachment}) {
        hash.addData(common::trimmed(*column).toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return shortHash(hash);
}

QString listFingerprint(const QStringList& lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& line : lines) {
        // Blank lines are skipped, so adding or removing them leaves the list print unchanged.
        if (common::isBlank(line))
            continue;
        hash.addData(rowFingerprint(parseRecipientRow(line)).toLatin1());
        hash.addData(QByteArrayView("\n", 1));
    }
    return shortHash(hash);
}

QString filesFingerprint(const QStringList& lines, const QString& defaultMessageFile)
{
    // Each file once, however many rows name it.
    QSet<QString> files;
    // Caches chooseMessageFile per distinct text-file column, so rows that share one call it once.
    QHash<QString, QString> chosen;
    for (const QString& line : lines) {
        if (common::isBlank(line))
            continue;
        const RecipientRow row = parseRecipientRow(line);
        auto it = chosen.find(row.textFile);
        if (it == chosen.end())
            it = chosen.insert(row.textFile, chooseMessageFile(row.textFile, defaultMessageFile));
        files.insert(*it);
        if (const QString attachment = common::trimmed(row.attachment); !attachment.isEmpty())
            files.insert(attachment);
    }
    QStringList sorted(files.begin(), files.end());
    // Sorted, so that the print does not depend on QSet order.
    std::sort(sorted.begin(), sorted.end());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& path : sorted) {
        struct stat st {};
        // Only the size and the change time (with nanoseconds) go in, not the contents. A missing
        // file adds "-", so a file appearing or vanishing changes the print.
        const bool there = ::stat(QFile::encodeName(path).constData(), &st) == 0;
        hash.addData(path.toUtf8());
        hash.addData(there ? QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec))
                               + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec))
                           : QByteArray("-"));
        hash.addData(QByteArrayView("\n", 1));
    }
    return shortHash(hash);
}

JournalContent readJournal(const QString& path)
{
    JournalContent content;
    if (!platform::fileExists(path))
        return content;
    QByteArray bytes = platform::readWholeFile(path);
    content.exists = true;
    // The room not written yet.
    if (const qsizetype room = bytes.indexOf('\0'); room >= 0)
        bytes.truncate(room);
    // Only lines with their line end are complete.
    QList<QByteArray> lines = bytes.left(bytes.lastIndexOf('\n') + 1).split('\n');
    if (lines.isEmpty())
        return content;
    // The header must be the first complete line; if it is not, readable stays false and no
    // entries are read.
    const std::optional<JournalHeader> header = parseHeader(lines.takeFirst());
    if (!header)
        return content;
    content.readable = true;
    content.header = *header;
    for (const QByteArray& line : lines) {
        // END may appear anywhere, and entries after it are still read. Lines that do not parse
        // are skipped without notice.
        if (line == kEnd)
            content.finished = true;
        else if (std::optional<JournalEntry> e = parseEntry(line))
            content.entries.append(*e);
    }
    return content;
}

QList<int> matchJournal(const QList<JournalEntry>& entries, const QStringList& lines)
{
    // The row print of each line, made when first needed.
    QList<QString> prints(lines.size());
    // Prints are computed on first use. A blank line gets an empty but non-null string, so it is
    // computed only once and is never taken for "not yet".
    auto printAt = [&](int i) -> const QString& {
        if (prints[i].isNull())
            prints[i] = common::isBlank(lines[i]) ? QString(QLatin1String("")) : rowFingerprint(parseRecipientRow(lines[i]));
        return prints[i];
    };
    // Built at most once, on the first entry whose own line no longer holds its row, over every
    // non-blank line.
    std::map<QString, QList<int>> linesOfPrint; // filled when an entry's row moved
    bool indexed = false;
    QList<int> at;
    at.reserve(entries.size());
    for (const JournalEntry& e : entries) {
        if (e.line < lines.size() && printAt(e.line) == e.fingerprint) {
            at.append(e.line);
            continue;
        }
        if (!indexed) {
            for (int i = 0; i < lines.size(); ++i)
                if (!printAt(i).isEmpty())
                    linesOfPrint[printAt(i)].append(i);
            indexed = true;
        }
        const auto found = linesOfPrint.find(e.fingerprint);
        at.append(found != linesOfPrint.end() && found->second.size() == 1 ? found->second.first() : -1);
    }
    return at;
}

// Entries are taken in journal order, so a later entry for the same line overwrites the marker of
// an earlier one. Only lines whose text really changes are counted.
int mergeJournal(const QList<JournalEntry>& entries, const QList<int>& at, QStringList& lines)
{
    int changed = 0;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        if (at[k] < 0)
            continue;
        QString& line = lines[at[k]];
        RecipientRow row = parseRecipientRow(line);
        row.sent = entries[k].marker;
        const QString merged = dispatchedRowLine(row);
        if (merged != line) {
            line = merged;
            ++changed;
        }
    }
    return changed;
}

QSet<int> InterruptedRun::sentLines() const
{
    QSet<int> lines;
    for (const JournalEntry& e : sent)
        lines.insert(e.line);
    return lines;
}

QSet<int> InterruptedRun::uncertainLines() const
{
    QSet<int> lines;
    for (const JournalEntry& e : uncertain)
        lines.insert(e.line);
    return lines;
}

InterruptedRun recoverJournal(const QString& listPath, RecipientList& list, const QString& filesPrint)
{
    InterruptedRun run;
    const QString path = journalPath(listPath);
    const JournalContent journal = readJournal(path);
    // Without a journal, found stays false and nothing is written or deleted.
    if (!journal.exists)
        return run;
    if (!journal.readable) {
        // Not ours to merge or delete: the operator decides.
        run.found = run.unreadable = true;
        return run;
    }
    run.header = journal.header;
    // Computed before the merge; the print leaves out the sent column, so the merge could not
    // change it anyway.
    run.listChanged = journal.header.listPrint != listFingerprint(list.lines);
    // The default empty filesPrint skips this comparison.
    run.filesChanged = !filesPrint.isEmpty() && journal.header.filesPrint != filesPrint;
    const QList<int> at = matchJournal(journal.entries, list.lines);
    if (mergeJournal(journal.entries, at, list.lines) > 0)
        writeRecipientList(listPath, list);
    // For a finished journal, sent and uncertain stay empty, so found is false and the journal is
    // deleted below.
    if (!journal.finished) {
        // The last entry for a row tells how it ended.
        QHash<int, qsizetype> lastFor;
        for (qsizetype k = 0; k < journal.entries.size(); ++k) {
            if (at[k] >= 0)
                lastFor[at[k]] = k;
        }
        for (qsizetype k = 0; k < journal.entries.size(); ++k) {
            JournalEntry e = journal.entries[k];
            const bool matched = at[k] >= 0;
            // Unmatched entries have no line to key on, so each one is counted.
            if (matched && lastFor.value(at[k]) != k)
                continue;
            if (e.result == RowResult::Sent && !matched)
                ++run.sentUnmatched;
            else if (e.result == RowResult::Uncertain && !matched)
                ++run.uncertainUnmatched;
            // Moves the entry to the row's line now; this is what sentLines and uncertainLines
            // return.
            e.line = at[k];
            if (matched && e.result == RowResult::Sent)
                run.sent.append(e);
            else if (matched && e.result == RowResult::Uncertain)
                run.uncertain.append(e);
        }
    }
    // A run that sent nothing and left nothing uncertain leaves nothing to
    // resume: sending the rest would send the whole list.
    run.found = !run.sent.isEmpty() || !run.uncertain.isEmpty() || run.sentUnmatched > 0
        || run.uncertainUnmatched > 0;
    if (!run.found)
        platform::deleteFile(path);
    return run;
}

bool hasInterruptedRun(const QString& listPath)
{
    // Does not read the list or match entries, so any Sent or Uncertain entry of an unfinished
    // journal counts.
    const JournalContent journal = readJournal(journalPath(listPath));
    if (!journal.exists)
        return false;
    if (!journal.readable)
        return true;
    return !journal.finished && std::any_of(journal.entries.cbegin(), journal.entries.cend(), [](const JournalEntry& e) {
        return e.result != RowResult::Failed;
    });
}

void endJournal(const QString& listPath)
{
    platform::deleteFile(journalPath(listPath));
}

// m_path is declared before m_file, so it is set first. startJournal has written the file before
// DurableAppendFile is built over it.
MailJournal::MailJournal(const QString& listPath, const JournalHeader& header, const QList<JournalEntry>& carried,
                         int rows)
    : m_path(journalPath(listPath))
    , m_file(m_path, startJournal(m_path, header, carried, rows))
{
}

void MailJournal::record(int line, const RecipientRow& row, RowResult result)
{
    Q_ASSERT(line >= 0);
    // A failed row is sent again by any later run anyway: its entry needs no
    // flush of its own.
    m_file.append(entryLine({line, rowFingerprint(row), result, row.sent}),
                  result == RowResult::Failed ? platform::DurableAppendFile::Flush::WithNext
                                              : platform::DurableAppendFile::Flush::Now);
}

void MailJournal::finish()
{
    // END gets its own line end; if that line is torn, readJournal ignores it and the run counts
    // as unfinished.
    m_file.append(kEnd + '\n');
}

void MailJournal::remove()
{
    platform::deleteFile(m_path);
}

} // namespace mailing
