// Every recipient gets exactly one mail, with ktxclient --send-mailing run
// as the separate program a cron job starts: two runs on one list at once,
// a connection lost after a mail's final dot, a signal while the reply to
// the dot is awaited, a run killed and its list rebuilt, a journal that no
// longer fits its list.
#include "client_process.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/mailing_list_builder.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace tst_mailing_processes {

using namespace mailing;
using testing::SmtpServerOptions;
using testing::SmtpTestServer;

namespace {

QString describe(const testing::ClientRun& r)
{
    return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(r.exitCode).arg(r.out, r.err);
}

bool isTimestamp(const QString& marker)
{
    return platform::datefmt::parseDateTime(marker).has_value();
}

} // namespace

class TestMailingProcesses : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_user;
    QString m_common;
    QString m_list;
    QString m_letter;

    QStringList arguments(const QStringList& options) const
    {
        return QStringList{QStringLiteral("--user-dir"), m_user, QStringLiteral("--common-dir"), m_common,
                           QStringLiteral("--send-mailing")}
            + options + QStringList{m_list};
    }

    testing::ClientRun run(const QStringList& options = {}) const
    {
        return testing::runClientWithoutDisplay(arguments(options), environment());
    }

    void start(QProcess& p, const QStringList& options = {}) const
    {
        p.setProcessChannelMode(QProcess::SeparateChannels);
        testing::startClientWithoutDisplay(p, arguments(options), environment());
        QVERIFY(p.waitForStarted());
    }

    static testing::ClientRun finish(QProcess& p)
    {
        if (!p.waitForFinished(120000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("KTXCLIENT_CONFIG"), m_dir.filePath(QStringLiteral("ktxclient.conf")));
        return env;
    }

    void configure(const QByteArray& mailSection) const
    {
        testing::writeBytes(m_dir.filePath(QStringLiteral("ktxclient.conf")), "[Mail]\n" + mailSection);
    }

    void storeAccount(const SmtpTestServer& server) const
    {
        MailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = QString::number(server.port());
        s.user = QStringLiteral("buero@example.com");
        s.password = QStringLiteral("secret");
        SaveMailSettings(s, m_common + QStringLiteral("amdata/duvoruza.ini"));
    }

    // Rows to r1@x.org ... rN@x.org.
    void writeList(int rows) const
    {
        QByteArray bytes;
        for (int i = 1; i <= rows; ++i)
            bytes += QStringLiteral("N%1;V%1;r%1@x.org;Hallo;%2; ; \r\n").arg(i).arg(m_letter).toUtf8();
        testing::writeBytes(m_list, bytes);
    }

    static void verifyOneMailEach(const SmtpTestServer& server, int rows)
    {
        const QHash<QString, int> counts = server.mailsPerRecipient();
        for (int i = 1; i <= rows; ++i)
            QVERIFY2(counts.value(QStringLiteral("r%1@x.org").arg(i)) == 1,
                     qPrintable(QStringLiteral("r%1: %2 mails").arg(i).arg(counts.value(QStringLiteral("r%1@x.org").arg(i)))));
        QCOMPARE(counts.size(), rows);
    }

private slots:
    void init()
    {
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
        const QString root = m_dir.path() + QLatin1Char('/') + QLatin1String(QTest::currentTestFunction())
            + QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        m_user = root + QStringLiteral("/user/");
        m_common = root + QStringLiteral("/common/");
        QDir().mkpath(m_user + QStringLiteral("amdata"));
        QDir().mkpath(m_common + QStringLiteral("amdata"));
        m_list = m_user + QStringLiteral("amdata/liste.csv");
        m_letter = m_user + QStringLiteral("brief.txt");
        testing::writeBytes(m_letter, "Hallo $Prename $Name\r\n");
        // For the builder's rows, which name no message file.
        testing::writeBytes(m_common + QStringLiteral("amdata/defaultmail.txt"), "Hallo $Prename\r\n");
        configure({});
    }

    // Two runs on one list started together: one sends every row, the other
    // starts nothing and says who holds the list.
    void twoRunsAtOnce()
    {
        constexpr int kRows = 8;
        SmtpServerOptions options;
        options.delayDot[QStringLiteral("*")] = 0.5; // a run of four seconds
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        writeList(kRows);
        QProcess a, b;
        start(a, {QStringLiteral("--resume")});
        start(b, {QStringLiteral("--resume")});
        const qint64 pidA = a.processId(), pidB = b.processId();
        const testing::ClientRun ra = finish(a), rb = finish(b);
        const bool aSent = ra.exitCode == 0;
        const testing::ClientRun& sender = aSent ? ra : rb;
        const testing::ClientRun& refused = aSent ? rb : ra;
        QVERIFY2(sender.exitCode == 0, qPrintable(describe(sender)));
        QVERIFY2(refused.exitCode == 2, qPrintable(describe(refused)));
        const QString holder = QStringLiteral("Prozess %1, seit ").arg(aSent ? pidA : pidB);
        QVERIFY2(refused.err.contains(QStringLiteral("Das Mailing wurde nicht gestartet: Die Empfängerliste liste.csv "
                                                     "wird gerade von "))
                     && refused.err.contains(holder),
                 qPrintable(describe(refused)));
        verifyOneMailEach(server, kRows);
        for (const QString& line : readRecipientList(m_list).lines)
            QVERIFY2(isTimestamp(parseRecipientRow(line).sent), qPrintable(line));
        QVERIFY(!QFile::exists(journalPath(m_list)));
    }

    // The connection drops after the second mail's final dot: that mail may
    // have arrived. Its row is marked uncertain; neither the retry nor
    // --resume sends it again, --resume --resend-uncertain does.
    void droppedAfterTheDot_data()
    {
        QTest::addColumn<QStringList>("then"); // the second run's options
        QTest::addColumn<int>("again");        // mails to r2 by it
        QTest::newRow("--resume") << QStringList{"--resume"} << 0;
        QTest::newRow("--resume --resend-uncertain") << QStringList{"--resume", "--resend-uncertain"} << 1;
    }

    void droppedAfterTheDot()
    {
        QFETCH(QStringList, then);
        QFETCH(int, again);
        SmtpServerOptions options;
        options.dropAfterDot[QStringLiteral("r2@x.org")] = 1;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        configure("RetryLimit=3\nRetryPauses=0.05\n");
        writeList(3);

        const testing::ClientRun first = run();
        QVERIFY2(first.exitCode == 1, qPrintable(describe(first)));
        QVERIFY2(first.out.contains(QStringLiteral("[2/3] r2@x.org: UNCERTAIN: Zustellung unsicher: Verbindung zu "
                                                   "127.0.0.1 nach dem Absenden verloren, ")),
                 qPrintable(describe(first)));
        QVERIFY2(first.out.contains(QStringLiteral("2 sent, 0 failed, 1 uncertain")), qPrintable(describe(first)));
        QVERIFY2(first.err.contains(QStringLiteral("--resume --resend-uncertain")), qPrintable(describe(first)));
        verifyOneMailEach(server, 3);

        const testing::ClientRun second = run(then);
        QVERIFY2(second.exitCode == 0, qPrintable(describe(second)));
        QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("r2@x.org")), 1 + again);
        QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("r1@x.org")), 1);
        QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("r3@x.org")), 1);
        QCOMPARE(isTimestamp(parseRecipientRow(readRecipientList(m_list).lines[1]).sent), again == 1);
    }

    // SIGTERM while the server takes its time with the reply to a mail's
    // final dot: the program waits for the reply, records the mail as sent,
    // and stops before the next one; --resume sends the rest.
    void signalWhileTheReplyIsAwaited()
    {
        SmtpServerOptions options;
        options.delayDot[QStringLiteral("r2@x.org")] = 5; // longer than the grace a transfer gets otherwise
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        writeList(3);
        QProcess p;
        start(p);
        QVERIFY(testing::waitUntil([&] { return server.dotCount() >= 2; }));
        ::kill(pid_t(p.processId()), SIGTERM);
        const testing::ClientRun r = finish(p);
        QVERIFY2(r.exitCode == 2, qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QStringLiteral("[2/3] r2@x.org: sent")), qPrintable(describe(r)));
        const QStringList lines = readRecipientList(m_list).lines;
        QVERIFY(isTimestamp(parseRecipientRow(lines[1]).sent));
        QVERIFY(!isTimestamp(parseRecipientRow(lines[2]).sent));
        QCOMPARE(server.messageCount(), 2);

        const testing::ClientRun rest = run({QStringLiteral("--resume")});
        QVERIFY2(rest.exitCode == 0, qPrintable(describe(rest)));
        verifyOneMailEach(server, 3);
    }

    // A run killed half-way, then its list rebuilt by the builder: the old
    // journal ends with the old list, and the next run sends the whole new
    // list without a word about the old run.
    void killedRunThenRebuiltList()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        configure("MaxPerMinute=30\n"); // two seconds between the mails
        writeList(4);
        QProcess p;
        start(p, {QStringLiteral("--resume")});
        QVERIFY(testing::waitUntil([&] { return readJournal(journalPath(m_list)).entries.size() >= 2; }));
        p.kill();
        p.waitForFinished();
        QCOMPARE(server.messageCount(), 2);
        QVERIFY(hasInterruptedRun(m_list));

        // The same customers r1..r4 again: a list that the old journal would fit.
        const QString customers = m_user + QStringLiteral("clients.csv");
        QByteArray records = "number;date;title;name;prename;companyname;email\r\n";
        for (int i = 1; i <= 4; ++i)
            records += QStringLiteral("%1;01.01.2020;;N%1;V%1;;r%1@x.org\r\n").arg(i).toUtf8();
        testing::writeBytes(customers, records);
        MailingListRequest request;
        request.customerFile = customers;
        request.dataFolder = m_user;
        request.listFile = m_list;
        request.subject = QStringLiteral("Hallo");
        QCOMPARE(int(buildMailingList(request).outcome), int(BuildOutcome::ListCreated));
        QVERIFY(!QFile::exists(journalPath(m_list)));

        const testing::ClientRun r = run({QStringLiteral("--resume")});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QVERIFY2(!r.err.contains(QLatin1String("note:")) && !r.out.contains(QLatin1String("interrupted")),
                 qPrintable(describe(r)));
        QCOMPARE(server.messageCount(), 6);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("r%1@x.org").arg(i)), i <= 2 ? 2 : 1);
    }

    // --resume whose journal no longer fits: sent rows gone from the list,
    // or a journal of another version. It starts nothing and says why,
    // instead of sending the whole list as if nothing had been sent.
    void journalThatDoesNotFit_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("sent row changed") << "address" << "1 Zeile(n), die das unterbrochene Mailing vom";
        QTest::newRow("old journal") << "version" << "Das Journal liste.csv.journal neben der Liste kann nicht gelesen";
    }

    void journalThatDoesNotFit()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        writeList(3);
        if (change == QLatin1String("version")) {
            testing::writeBytes(journalPath(m_list), "KTXJOURNAL 1 2026-12-16T21:00:00\nS 0 0123456789abcdef x\n");
        } else {
            const RecipientList rows = readRecipientList(m_list);
            MailJournal journal(m_list, {QDateTime::currentDateTime(), listFingerprint(rows.lines), {}}, {}, 3);
            RecipientRow first = parseRecipientRow(rows.lines[0]);
            first.sent = QStringLiteral("16.12.2026 21:00:00");
            journal.record(0, first, RowResult::Sent);
            QByteArray bytes = testing::readBytes(m_list);
            testing::writeBytes(m_list, bytes.replace("r1@x.org", "neu@x.org"));
        }
        const QByteArray before = testing::readBytes(m_list);
        const testing::ClientRun r = run({QStringLiteral("--resume")});
        QVERIFY2(r.exitCode == 2 && r.err.contains(message), qPrintable(describe(r)));
        QCOMPARE(server.messageCount(), 0);
        QCOMPARE(testing::readBytes(m_list), before);
        QVERIFY(QFile::exists(journalPath(m_list)));
        // Without --resume the whole list goes out, and the journal is replaced.
        const testing::ClientRun whole = run();
        QVERIFY2(whole.exitCode == 0, qPrintable(describe(whole)));
        QCOMPARE(server.messageCount(), 3);
    }
};

KTX_TEST_MAIN(TestMailingProcesses)
} // namespace tst_mailing_processes

#include "tst_mailing_processes.moc"
