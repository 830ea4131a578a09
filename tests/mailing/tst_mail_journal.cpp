#include "test_env.h"

#include "mailing/mail_journal.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"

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

// The marker of a failed row holds the run's error text so far.
const QString kFailed = QStringLiteral(" Mailadresse fehlt oder ungültig!").repeated(4);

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
        RecipientList rows = ReadRecipientList(list);
        QByteArray full;
        qsizetype made = 0; // the journal's size when the run starts
        {
            MailJournal journal(list, {}, roomRows);
            made = testing::readBytes(JournalPath(list)).size();
            for (int line : {0, 2, 3}) {
                RecipientRow row = ParseRecipientRow(rows.lines[line]);
                row.sent = line == 2 ? kFailed : QStringLiteral("16.12.2026 21:00:0%1").arg(line);
                journal.record(line, row, line != 2);
            }
            full = testing::readBytes(JournalPath(list));
        }
        QCOMPARE(full.size(), qMax(made, full.indexOf('\0') < 0 ? full.size() : made));
        full.truncate(full.indexOf('\0') < 0 ? full.size() : full.indexOf('\0'));
        QCOMPARE(full.size() > made, roomRows == 1);
        const QList<QByteArray> entries = full.split('\n');
        QCOMPARE(entries.size(), 5); // header, three entries, after the last line end
        for (qsizetype cut = entries[0].size() + 1; cut <= full.size(); ++cut) {
            testing::writeBytes(list, kRows);
            // What a kill leaves: the text so far, then the room not written yet.
            testing::writeBytes(JournalPath(list), full.left(cut) + QByteArray(qMax<qsizetype>(made - cut, 0), '\0'));
            RecipientList read = ReadRecipientList(list);
            const InterruptedRun run = RecoverJournal(list, read);
            const int complete = int(full.left(cut).count('\n')) - 1;
            const QStringList after = ReadRecipientList(list).lines;
            QCOMPARE(after, read.lines);
            QCOMPARE(ParseRecipientRow(after[0]).sent,
                     complete >= 1 ? QStringLiteral("16.12.2026 21:00:00") : QStringLiteral(" "));
            QCOMPARE(ParseRecipientRow(after[2]).sent, complete >= 2 ? kFailed : QString());
            QCOMPARE(after[1], QString());
            const QSet<int> sent = complete >= 3 ? QSet<int>{0, 3} : complete >= 1 ? QSet<int>{0} : QSet<int>();
            QCOMPARE(run.sentLines(), sent);
            // Windows-1252 stays Windows-1252; an untouched file stays byte for byte.
            const QByteArray bytes = testing::readBytes(list);
            QVERIFY(bytes.startsWith("M\xfcller;J\xfcrgen;j@example.org;Hallo; ;"));
            if (complete == 0)
                QCOMPARE(bytes, kRows);
            // Kept for the next run's question once a mail had gone out; a run
            // that sent nothing leaves nothing to resume.
            QCOMPARE(run.found, complete >= 1);
            QCOMPARE(platform::fileExists(JournalPath(list)), complete >= 1);
        }
    }

    // A row edited, moved or replaced since the run is not mis-merged.
    void changedListIsNotMisMerged()
    {
        const QString list = listPath(QStringLiteral("changed.csv"));
        testing::writeBytes(list, kRows);
        {
            RecipientList rows = ReadRecipientList(list);
            MailJournal journal(list, {}, 4);
            for (int line : {0, 3}) {
                RecipientRow row = ParseRecipientRow(rows.lines[line]);
                row.sent = QStringLiteral("16.12.2026 21:00:00");
                journal.record(line, row, true);
            }
        }
        // Row 0's address changed; a row was put in before the old row 3.
        const QByteArray edited = "M\xfcller;J\xfcrgen;neu@example.org;Hallo; ; ; \r\n"
                                  "\r\n"
                                  "Wei\xdf;Zo\xeb;z@example.org;Hallo;default;;/x/a.pdf;;;;;;;;;\r\n"
                                  "Ost;Olaf;o@example.org;Hallo; ; ; \r\n"
                                  "Berg;Anna;a@example.org;Hallo; ; alt; ;\r\n";
        testing::writeBytes(list, edited);
        RecipientList read = ReadRecipientList(list);
        const InterruptedRun run = RecoverJournal(list, read);
        QVERIFY(!run.found);
        QCOMPARE(testing::readBytes(list), edited);
    }

    // A journal that says the run walked the whole list is merged (a crash
    // between its end and the list's write) and then removed: no question.
    void finishedRunLeavesNoInterruptedRun()
    {
        const QString list = listPath(QStringLiteral("finished.csv"));
        testing::writeBytes(list, kRows);
        {
            RecipientList rows = ReadRecipientList(list);
            MailJournal journal(list, {}, 4);
            RecipientRow row = ParseRecipientRow(rows.lines[3]);
            row.sent = QStringLiteral("16.12.2026 21:00:00");
            journal.record(3, row, true);
            journal.finish();
        }
        QVERIFY(HasInterruptedRun(list) == false);
        RecipientList read = ReadRecipientList(list);
        QVERIFY(!RecoverJournal(list, read).found);
        QCOMPARE(ParseRecipientRow(ReadRecipientList(list).lines[3]).sent, QStringLiteral("16.12.2026 21:00:00"));
        QVERIFY(!platform::fileExists(JournalPath(list)));
    }

    // A resumed run starts its journal with the rows sent before it, so a
    // second kill still knows them.
    void resumedRunCarriesTheSentRows()
    {
        const QString list = listPath(QStringLiteral("carried.csv"));
        testing::writeBytes(list, kRows);
        RecipientList rows = ReadRecipientList(list);
        RecipientRow row = ParseRecipientRow(rows.lines[0]);
        row.sent = QStringLiteral("16.12.2026 21:00:00");
        { MailJournal(list, {}, 4).record(0, row, true); }
        RecipientList read = ReadRecipientList(list);
        const InterruptedRun first = RecoverJournal(list, read);
        { MailJournal carried(list, first.sent, 4); }
        QVERIFY(HasInterruptedRun(list));
        RecipientList again = ReadRecipientList(list);
        QCOMPARE(RecoverJournal(list, again).sentLines(), QSet<int>{0});
    }
};

KTX_TEST_MAIN(TestMailJournal)
#include "tst_mail_journal.moc"
