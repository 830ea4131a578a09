#include "mailing/mail_journal.h"

#include "platform/errors.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>

namespace mailing {

namespace {

const QByteArray kHeader = "KTXJOURNAL 1 ";
const QByteArray kEnd = "END";

QByteArray entryLine(const JournalEntry& e)
{
    // A marker is one line of the list; a line break would end the entry.
    QString marker = e.marker;
    marker.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return (e.sent ? "S " : "F ") + QByteArray::number(e.line) + ' ' + e.fingerprint.toLatin1() + ' '
        + marker.toUtf8() + '\n';
}

// nullopt for a line that is not a complete entry.
std::optional<JournalEntry> parseEntry(const QByteArray& line)
{
    if (line.size() < 4 || (line[0] != 'S' && line[0] != 'F') || line[1] != ' ')
        return std::nullopt;
    const qsizetype numberEnd = line.indexOf(' ', 2);
    if (numberEnd < 0)
        return std::nullopt;
    bool ok = false;
    const int index = line.mid(2, numberEnd - 2).toInt(&ok);
    const qsizetype printEnd = line.indexOf(' ', numberEnd + 1);
    if (!ok || index < 0 || printEnd < 0)
        return std::nullopt;
    return JournalEntry{index, QString::fromLatin1(line.mid(numberEnd + 1, printEnd - numberEnd - 1)),
                        line[0] == 'S', QString::fromUtf8(line.mid(printEnd + 1))};
}

// Room made beforehand for the entries of a run, so that they are written
// in place (DurableAppendFile): about one line per row, 4 MB at the most.
// Entries beyond it make the file grow.
constexpr qint64 kRoomPerRow = 160;
constexpr qint64 kMostRoom = 4 * 1024 * 1024;

// Writes the journal's start (and its room of zero bytes) atomically;
// returns the size of its text.
qint64 startJournal(const QString& path, const QList<JournalEntry>& carried, int rows)
{
    QByteArray text = kHeader + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n';
    for (const JournalEntry& e : carried)
        text += entryLine(e);
    const qint64 end = text.size();
    text.append(std::min(kMostRoom, std::max<qint64>(rows, 1) * kRoomPerRow), '\0');
    platform::writeFileAtomically(path, text);
    return end;
}

} // namespace

QString JournalPath(const QString& listPath)
{
    return listPath + QStringLiteral(".journal");
}

QString RowFingerprint(const RecipientRow& row)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString* column : {&row.name, &row.firstName, &row.email, &row.subject, &row.textFile,
                                  &row.attachment}) {
        hash.addData(column->toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().left(8).toHex());
}

JournalContent ReadJournal(const QString& path)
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
    const QList<QByteArray> lines = bytes.left(bytes.lastIndexOf('\n') + 1).split('\n');
    for (const QByteArray& line : lines) {
        if (line == kEnd)
            content.finished = true;
        else if (std::optional<JournalEntry> e = parseEntry(line))
            content.entries.append(*e);
    }
    return content;
}

int MergeJournal(const QList<JournalEntry>& entries, QStringList& lines)
{
    int changed = 0;
    for (const JournalEntry& e : entries) {
        if (e.line >= lines.size())
            continue;
        RecipientRow row = ParseRecipientRow(lines[e.line]);
        if (RowFingerprint(row) != e.fingerprint)
            continue;
        row.sent = e.marker;
        const QString merged = DispatchedRowLine(row);
        if (merged != lines[e.line]) {
            lines[e.line] = merged;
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

InterruptedRun RecoverJournal(const QString& listPath, RecipientList& list)
{
    InterruptedRun run;
    const QString path = JournalPath(listPath);
    const JournalContent journal = ReadJournal(path);
    if (!journal.exists)
        return run;
    if (MergeJournal(journal.entries, list.lines) > 0)
        WriteRecipientList(listPath, list);
    if (!journal.finished) {
        for (const JournalEntry& e : journal.entries) {
            // After the merge a matching row carries the entry's marker.
            const bool matches = e.line < list.lines.size()
                && RowFingerprint(ParseRecipientRow(list.lines[e.line])) == e.fingerprint;
            if (e.sent && matches)
                run.sent.append(e);
        }
    }
    // A run that sent nothing leaves nothing to resume: sending the rest
    // would send the whole list.
    run.found = !run.sent.isEmpty();
    if (!run.found)
        platform::deleteFile(path);
    return run;
}

bool HasInterruptedRun(const QString& listPath)
{
    const JournalContent journal = ReadJournal(JournalPath(listPath));
    return !journal.finished
        && std::any_of(journal.entries.cbegin(), journal.entries.cend(), [](const JournalEntry& e) { return e.sent; });
}

MailJournal::MailJournal(const QString& listPath, const QList<JournalEntry>& carried, int rows)
    : m_path(JournalPath(listPath))
    , m_file(m_path, startJournal(m_path, carried, rows))
{
}

void MailJournal::record(int line, const RecipientRow& row, bool sent)
{
    Q_ASSERT(line >= 0);
    m_file.append(entryLine({line, RowFingerprint(row), sent, row.sent}));
}

void MailJournal::finish()
{
    m_file.append(kEnd + '\n');
}

void MailJournal::remove()
{
    platform::deleteFile(m_path);
}

} // namespace mailing
