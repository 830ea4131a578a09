#include "test_env.h"

#include "mailing/mail_journal.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"

namespace tst_mail_journal {

using namespace mailing;

namespace {

QString listPath(const QString& name)
{
    return testing::isolatedHome().root() + QStringLiteral("/lists/") + name;
}

// Rows in the three shapes, with characters that need care in Windows-1252.
const QByteArray kRows = "M\xfcller;J\xfcrgen;j@example.org;Hallo; ; ; \r\n"              // builder
                         "\r\n"                                                          // blank
                         "Wei\xdf;Zo\xeb;z@example.org;Hallo;default;;/x/a.pdf;;;;;;;;;\r\n" // editor
                         "Berg;Anna;a@example.org;Hallo; ; alt; ;\r\n";                   // dispatched

// As long as a server's explanation may be: more than one row's room.
const QString kFailed = QStringLiteral(" Vom Mailserver abgelehnt: 552 5.3.4 Message too big for the mailbox of "
                                       "this recipient, please send a smaller message or ask for a larger quota");
const QString kSent = QStringLiteral("16.12.2026 21:00:00");

// The header of a run that begins now over the list.
JournalHeader headerOf(const QString& list)
{
    return {QDateTime::currentDateTime(), listFingerprint(readRecipientList(list).lines), QStringLiteral("f1")};
}

// A run over `list` that got as far as these entries: line -> outcome.
void runUpTo(const QString& list, const QList<std::pair<int, RowResult>>& outcomes)
{
    const RecipientList rows = readRecipientList(list);
    MailJournal journal(list, headerOf(list), {}, int(rows.lines.size()));
    for (const auto& [line, result] : outcomes) {
        RecipientRow row = parseRecipientRow(rows.lines[line]);
        row.sent = result == RowResult::Sent ? kSent : kFailed;
        journal.record(line, row, result);
    }
}

} // namespace

// The run journal beside a recipient list: what a killed run leaves, merged
// into the list at the next start without harming rows it does not match.
class TestMailJournal : public QObject {
    Q_OBJECT

private slots:
    // A journal written row by row, cut off at any byte (a kill during a
    // write), merges every complete entry and nothing else; the list keeps
    // its encoding, and unmerged rows keep their bytes. The entries are
    // written into room made beforehand, or beyond it when there are more.
    void killedRunIsMergedUpToItsLastCompleteEntry_data()
    {
        QTest::addColumn<int>("roomRows");
        QTest::newRow("room for every entry") << 4;
        QTest::newRow("entries beyond the room") << 1;
    }

    void killedRunIsMergedUpToItsLastCompleteEntry()
    {
        QFETCH(int, roomRows);
        const QString list = listPath(QStringLiteral("kill.csv"));
        testing::writeBytes(list, kRows);
        RecipientList rows = readRecipientList(list);
        QByteArray full;
        qsizetype made = 0; // the journal's size when the run starts
        {
            MailJournal journal(list, headerOf(list), {}, roomRows);
            made = testing::readBytes(journalPath(list)).size();
            for (int line : {0, 2, 3}) {
                RecipientRow row = parseRecipientRow(rows.lines[line]);
                row.sent = line == 2 ? kFailed : QStringLiteral("16.12.2026 21:00:0%1").arg(line);
                journal.record(line, row, line == 2 ? RowResult::Failed : RowResult::Sent);
            }
            full = testing::readBytes(journalPath(list));
        }
        QCOMPARE(full.size(), qMax(made, full.indexOf('\0') < 0 ? full.size() : made));
        full.truncate(full.indexOf('\0') < 0 ? full.size() : full.indexOf('\0'));
        QCOMPARE(full.size() > made, roomRows == 1);
        const QList<QByteArray> entries = full.split('\n');
        QCOMPARE(entries.size(), 5); // header, three entries, after the last line end
        for (qsizetype cut = entries[0].size() + 1; cut <= full.size(); ++cut) {
            testing::writeBytes(list, kRows);
            // What a kill leaves: the text so far, then the room not written yet.
            testing::writeBytes(journalPath(list), full.left(cut) + QByteArray(qMax<qsizetype>(made - cut, 0), '\0'));
            RecipientList read = readRecipientList(list);
            const InterruptedRun run = recoverJournal(list, read);
            const int complete = int(full.left(cut).count('\n')) - 1;
            const QStringList after = readRecipientList(list).lines;
            QCOMPARE(after, read.lines);
            QCOMPARE(parseRecipientRow(after[0]).sent,
                     complete >= 1 ? QStringLiteral("16.12.2026 21:00:00") : QStringLiteral(" "));
            QCOMPARE(parseRecipientRow(after[2]).sent, complete >= 2 ? kFailed : QString());
            QCOMPARE(after[1], QString());
            const QSet<int> sent = complete >= 3 ? QSet<int>{0, 3} : complete >= 1 ? QSet<int>{0} : QSet<int>();
            QCOMPARE(run.sentLines(), sent);
            QVERIFY(!run.listChanged);
            // Windows-1252 stays Windows-1252; an untouched file stays byte for byte.
            const QByteArray bytes = testing::readBytes(list);
            QVERIFY(bytes.startsWith("M\xfcller;J\xfcrgen;j@example.org;Hallo; ;"));
            if (complete == 0)
                QCOMPARE(bytes, kRows);
            // Kept for the next run's question once a mail had gone out; a run
            // that sent nothing leaves nothing to resume.
            QCOMPARE(run.found, complete >= 1);
            QCOMPARE(platform::fileExists(journalPath(list)), complete >= 1);
        }
    }

    // A row is found again by its columns, trimmed: on its own line, or on
    // the one other line that holds it; never where it is not, or not once.
    void entriesFindTheirRows_data()
    {
        QTest::addColumn<QByteArray>("edited"); // the list after the run
        QTest::addColumn<int>("expected");      // where the entry for "Berg" (line 3) is now
        const QByteArray head = "M\xfcller;J\xfcrgen;j@example.org;Hallo; ; ; \r\n\r\n"
                                "Wei\xdf;Zo\xeb;z@example.org;Hallo;default;;/x/a.pdf;;;;;;;;;\r\n";
        QTest::newRow("as it was") << kRows << 3;
        QTest::newRow("trimmed, fifteen fields (the editor)")
            << head + "Berg;Anna;a@example.org;Hallo;;16.12.2026 21:00:00;;;;;;;;;;\r\n" << 3;
        QTest::newRow("another marker only") << head + "Berg;Anna;a@example.org;Hallo; ; neu; ;\r\n" << 3;
        QTest::newRow("moved up") << "Berg;Anna;a@example.org;Hallo;;;;\r\n" + head << 0;
        QTest::newRow("moved, blank lines gone")
            << QByteArray("Wei\xdf;Zo\xeb;z@example.org;Hallo;default;;/x/a.pdf\r\nBerg;Anna;a@example.org;Hallo\r\n") << 1;
        QTest::newRow("deleted") << head << -1;
        QTest::newRow("address changed") << head + "Berg;Anna;anna@example.org;Hallo; ; ; \r\n" << -1;
        QTest::newRow("moved and twice") << "Berg;Anna;a@example.org;Hallo\r\n" + head
                + "Berg;Anna;a@example.org;Hallo\r\n" << -1;
    }

    void entriesFindTheirRows()
    {
        QFETCH(QByteArray, edited);
        QFETCH(int, expected);
        const QString list = listPath(QStringLiteral("edited.csv"));
        testing::writeBytes(list, kRows);
        runUpTo(list, {{3, RowResult::Sent}});
        testing::writeBytes(list, edited);
        const JournalContent journal = readJournal(journalPath(list));
        QCOMPARE(journal.entries.size(), 1);
        QCOMPARE(matchJournal(journal.entries, readRecipientList(list).lines), QList<int>{expected});

        RecipientList read = readRecipientList(list);
        const InterruptedRun run = recoverJournal(list, read);
        QVERIFY(run.found);
        QCOMPARE(run.sentLines(), expected >= 0 ? QSet<int>{expected} : QSet<int>());
        QCOMPARE(run.sentUnmatched, expected >= 0 ? 0 : 1);
        if (expected >= 0)
            QCOMPARE(parseRecipientRow(readRecipientList(list).lines[expected]).sent, kSent);
        else
            QCOMPARE(testing::readBytes(list), edited); // nothing merged anywhere
        // Trimming and markers do not change the list's rows; the rest does.
        QCOMPARE(run.listChanged, expected != 3);
    }

    // The header ties the journal to its run: its start, the list's rows and
    // the message files; a journal of another kind or version is neither
    // merged nor deleted, and is reported.
    void journalOfAnotherKindIsNotActedOn_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("version 1") << QByteArray("KTXJOURNAL 1 2026-12-16T21:00:00\nS 0 0123456789abcdef 16.12.2026\n");
        QTest::newRow("no header") << QByteArray("S 0 0123456789abcdef 16.12.2026\n");
        QTest::newRow("version 3") << QByteArray("KTXJOURNAL 3 2026-12-16T21:00:00Z a b\n");
    }

    void journalOfAnotherKindIsNotActedOn()
    {
        QFETCH(QByteArray, journal);
        const QString list = listPath(QStringLiteral("other.csv"));
        testing::writeBytes(list, kRows);
        testing::writeBytes(journalPath(list), journal);
        QVERIFY(hasInterruptedRun(list));
        RecipientList read = readRecipientList(list);
        const InterruptedRun run = recoverJournal(list, read);
        QVERIFY(run.found);
        QVERIFY(run.unreadable);
        QVERIFY(run.sent.isEmpty());
        QCOMPARE(testing::readBytes(list), kRows);
        QCOMPARE(testing::readBytes(journalPath(list)), journal);
    }

    void headerHoldsTheRun()
    {
        const QString list = listPath(QStringLiteral("header.csv"));
        testing::writeBytes(list, kRows);
        const JournalHeader header{QDateTime(QDate(2026, 12, 16), QTime(21, 0, 5)), listFingerprint(readRecipientList(list).lines),
                                   QStringLiteral("0011223344556677")};
        { MailJournal journal(list, header, {}, 4); }
        const JournalContent read = readJournal(journalPath(list));
        QVERIFY(read.readable);
        QCOMPARE(read.header.started, header.started);
        QCOMPARE(read.header.listPrint, header.listPrint);
        QCOMPARE(read.header.filesPrint, header.filesPrint);
        // Files changed since the run began are noticed.
        RecipientList rows = readRecipientList(list);
        runUpTo(list, {{0, RowResult::Sent}});
        QVERIFY(recoverJournal(list, rows, QStringLiteral("f2")).filesChanged);
    }

    // Uncertain rows are found like sent ones, but apart from them; failed
    // rows are nothing to resume.
    void uncertainAndFailedRows()
    {
        const QString list = listPath(QStringLiteral("uncertain.csv"));
        testing::writeBytes(list, kRows);
        runUpTo(list, {{0, RowResult::Uncertain}, {2, RowResult::Failed}, {3, RowResult::Sent}});
        QVERIFY(hasInterruptedRun(list));
        RecipientList read = readRecipientList(list);
        const InterruptedRun run = recoverJournal(list, read);
        QCOMPARE(run.sentLines(), QSet<int>{3});
        QCOMPARE(run.uncertainLines(), QSet<int>{0});

        testing::writeBytes(list, kRows);
        runUpTo(list, {{2, RowResult::Failed}});
        QVERIFY(!hasInterruptedRun(list));
        RecipientList again = readRecipientList(list);
        QVERIFY(!recoverJournal(list, again).found);
        QVERIFY(!platform::fileExists(journalPath(list)));
    }

    // A journal that says the run walked the whole list is merged (a crash
    // between its end and the list's write) and then removed: no question.
    void finishedRunLeavesNoInterruptedRun()
    {
        const QString list = listPath(QStringLiteral("finished.csv"));
        testing::writeBytes(list, kRows);
        {
            RecipientList rows = readRecipientList(list);
            MailJournal journal(list, headerOf(list), {}, 4);
            RecipientRow row = parseRecipientRow(rows.lines[3]);
            row.sent = kSent;
            journal.record(3, row, RowResult::Sent);
            journal.finish();
        }
        QVERIFY(hasInterruptedRun(list) == false);
        RecipientList read = readRecipientList(list);
        QVERIFY(!recoverJournal(list, read).found);
        QCOMPARE(parseRecipientRow(readRecipientList(list).lines[3]).sent, kSent);
        QVERIFY(!platform::fileExists(journalPath(list)));
    }

    // A resumed run starts its journal with the rows sent before it, so a
    // second kill still knows them.
    void resumedRunCarriesTheSentRows()
    {
        const QString list = listPath(QStringLiteral("carried.csv"));
        testing::writeBytes(list, kRows);
        runUpTo(list, {{0, RowResult::Sent}});
        RecipientList read = readRecipientList(list);
        const InterruptedRun first = recoverJournal(list, read);
        { MailJournal carried(list, headerOf(list), first.sent, 4); }
        QVERIFY(hasInterruptedRun(list));
        RecipientList again = readRecipientList(list);
        QCOMPARE(recoverJournal(list, again).sentLines(), QSet<int>{0});
    }

    // The builder ends the journal of the list it replaces.
    void endedJournalIsGone()
    {
        const QString list = listPath(QStringLiteral("ended.csv"));
        testing::writeBytes(list, kRows);
        runUpTo(list, {{0, RowResult::Sent}});
        endJournal(list);
        QVERIFY(!hasInterruptedRun(list));
        endJournal(list); // none there: nothing to do
    }
};

KTX_TEST_MAIN(TestMailJournal)
} // namespace tst_mail_journal

#include "tst_mail_journal.moc"
