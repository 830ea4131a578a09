/*
 * Runs ktxclient --send-mailing as a separate process without a display against a local SMTP test
 * server, with user and common folders of its own for each data row. Each test stores an account
 * in the common folder through storeAccount, writes a letter and a recipient list into the user
 * folder, then calls runClient and checks the exit code, both output streams, what the server
 * received and the list's rows afterwards. Exit code 0 means every row went out, 1 that a row
 * failed while the other was sent, 2 that the run stopped before sending anything.
 */
#include "client_process.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tst_command_line_mailing {

using namespace mailing;
using testing::SmtpServerOptions;
using testing::SmtpTestServer;

namespace {

using Result = testing::ClientRun;

} // namespace

// ktxclient --send-mailing, run as the separate program a cron job starts,
// without a display.
class TestCommandLineMailing : public QObject {
    Q_OBJECT

    QString m_user;
    // Both folder paths end in a slash, so file names are appended to them directly.
    QString m_common;
    QTemporaryDir m_dir;

    // locale: LC_ALL for the run; empty for none at all, as under cron.
    Result runClient(const QStringList& arguments, const QString& locale = QStringLiteral("de_DE.UTF-8"))
    {
        // The folder options come before the test's own arguments, so every run reads this data
        // row's account and list.
        return testing::runClientWithoutDisplay(
            QStringList{QStringLiteral("--user-dir"), m_user, QStringLiteral("--common-dir"), m_common} + arguments,
            {}, locale);
    }

    // An empty port stands for the server's own port, while any other text is stored as it is, as
    // "abc" for the invalid port row; language 0 makes the client write German send times and 1
    // English ones.
    void storeAccount(const SmtpTestServer& server, const QString& port = {}, const QString& password = "secret",
                      int language = 0)
    {
        MailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port.isEmpty() ? QString::number(server.port()) : port;
        s.user = QStringLiteral("buero@example.com");
        s.password = password;
        s.language = language;
        QDir().mkpath(m_common + QStringLiteral("amdata"));
        SaveMailSettings(s, m_common + QStringLiteral("amdata/duvoruza.ini"));
    }

private slots:
    void init()
    {
        // Send times read back from the lists are parsed here in the German format, the one
        // language 0 writes.
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
        // Each data row gets a subfolder named after its tag, with spaces turned into underscores,
        // so no row sees another row's account, list or journal.
        const QString root = m_dir.path() + QStringLiteral("/") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        m_user = root + QStringLiteral("/user/");
        m_common = root + QStringLiteral("/common/");
        QDir().mkpath(m_user + QStringLiteral("amdata"));
        QDir().mkpath(m_common + QStringLiteral("amdata"));
    }

    void run_data()
    {
        // Rows with exit code 2 are refused before anything is sent, rows with 1 have one failing
        // row, and rows with 0 send both.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // expected in the output
        QTest::newRow("all sent") << "" << 0 << "2 Mail(s) versendet.";
        QTest::newRow("default list") << "default list" << 0 << "2 Mail(s) versendet.";
        QTest::newRow("row without address") << "no address" << 1 << "FAILED: Mailadresse fehlt oder ungültig!";
        QTest::newRow("refused recipient") << "refused" << 1 << "Fehler beim Mailversand.";
        QTest::newRow("list missing") << "missing list" << 2 << " Empfängerliste nicht gefunden!";
        QTest::newRow("port abc") << "port abc" << 2 << "'abc' is not a valid integer value";
        QTest::newRow("no password") << "no password" << 2 << "Bitte zunächst alle Accountdaten ausfüllen!";
        QTest::newRow("wrong password") << "wrong password" << 2
                                        << "error: Der Mailserver hat die Anmeldung abgelehnt.";
        QTest::newRow("no settings") << "no settings" << 2 << "Bitte zunächst alle Accountdaten ausfüllen!";
        QTest::newRow("unknown argument") << "argument" << 2 << "usage: ktxclient";
    }

    void run()
    {
        QFETCH(QString, trouble);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        SmtpServerOptions options;
        // Only the refused row addresses its second mail here, so only that row meets the
        // rejection.
        options.reject = {QStringLiteral("gone@example.org")};
        if (trouble == QLatin1String("wrong password")) {
            options.user = QStringLiteral("buero@example.com");
            options.password = QStringLiteral("right"); // and "secret" stored
        }
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // The no settings row writes no account file at all, while the no password row stores one
        // whose password is empty.
        if (trouble != QLatin1String("no settings"))
            storeAccount(server, trouble == QLatin1String("port abc") ? QStringLiteral("abc") : QString(),
                         trouble == QLatin1String("no password") ? QString() : QStringLiteral("secret"));

        const QString text = m_user + QStringLiteral("brief.txt");
        testing::writeBytes(text, "Hallo $Prename $Name\r\n");
        // The second row's address is a single space for the missing address, the rejected address
        // for the refused row, or a valid one otherwise.
        const QByteArray second = trouble == QLatin1String("no address") ? " "
            : trouble == QLatin1String("refused")                         ? "gone@example.org"
                                                                          : "olaf@example.org";
        // Three lines, the middle one empty: the progress output counts it ("[1/3]") and it must
        // still be empty afterwards, while the two rows around it get their markers.
        const QByteArray rows = "Berg;Anna;anna@example.org;Hallo;" + text.toUtf8() + "; ; \r\n"
                                "\r\n"
                                "Ost;Olaf;" + second + ";Hallo;" + text.toUtf8() + "; ; \r\n";
        const bool defaultList = trouble == QLatin1String("default list");
        // For the default list no path is passed, and the client must find sendlist.csv in the
        // user folder's amdata on its own.
        const QString list = defaultList ? m_user + QStringLiteral("amdata/sendlist.csv") : m_user + QStringLiteral("liste.csv");
        if (trouble != QLatin1String("missing list"))
            testing::writeBytes(list, rows);

        QStringList arguments{QStringLiteral("--send-mailing")};
        if (!defaultList)
            arguments << list;
        if (trouble == QLatin1String("argument"))
            arguments << QStringLiteral("--frobnicate");
        const Result r = runClient(arguments);
        QVERIFY2(r.exitCode == exitCode,
                 qPrintable(QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(r.exitCode).arg(r.out, r.err)));
        QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
        // The stored password must never show up in either output, whatever went wrong.
        QVERIFY2(!(r.out + r.err).contains(QLatin1String("secret")), qPrintable(r.out + r.err));

        // A refused run sends nothing, tries to log in at most once and leaves the list's bytes
        // exactly as they were.
        if (exitCode == 2) {
            QCOMPARE(server.messages().size(), 0);
            QVERIFY(server.loginAttempts() <= 1);
            if (trouble != QLatin1String("missing list"))
                QCOMPARE(testing::readBytes(list), rows);
            return;
        }
        QVERIFY2(r.out.contains(QLatin1String("[1/3] anna@example.org: sent")), qPrintable(r.out));
        const QStringList lines = readRecipientList(list).lines;
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QString());
        // The sent row's marker must parse as a date and time.
        QVERIFY2(platform::datefmt::parseDateTime(parseRecipientRow(lines[0]).sent).has_value(), qPrintable(lines[0]));
        // Both rows go out over a single connection.
        QCOMPARE(server.connectionCount(), 1);
        QCOMPARE(server.messages().size(), exitCode == 0 ? 2 : 1);
        if (exitCode == 1)
            QCOMPARE(parseRecipientRow(lines[2]).sent, QStringLiteral(" Mailadresse fehlt oder ungültig!"));
    }

    // The send times in the list take the format of the program's language,
    // also from a cron job that has no locale: the same as the window writes.
    void markersInTheProgramLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("pattern");
        // German means day.month.year with two-digit fields and a 24-hour clock; English means
        // month/day/year without leading zeros and a 12-hour clock with AM or PM.
        const QString german = QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$");
        const QString english = QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M$");
        // An empty locale leaves LC_ALL unset; the marker's format has to follow the account's
        // language, not the process locale.
        QTest::newRow("German, no locale") << "" << 0 << german;
        QTest::newRow("German, US locale") << "en_US.UTF-8" << 0 << german;
        QTest::newRow("English, German locale") << "de_DE.UTF-8" << 1 << english;
    }

    void markersInTheProgramLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(int, language);
        QFETCH(QString, pattern);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server, {}, QStringLiteral("secret"), language);
        const QString text = m_user + QStringLiteral("brief.txt");
        testing::writeBytes(text, "Hallo\r\n");
        const QString list = m_user + QStringLiteral("liste.csv");
        testing::writeBytes(list, "Berg;Anna;anna@example.org;Hallo;" + text.toUtf8() + "; ; \r\n");

        const Result r = runClient({QStringLiteral("--send-mailing"), list}, locale);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        const QString marker = parseRecipientRow(readRecipientList(list).lines[0]).sent;
        QVERIFY2(QRegularExpression(pattern).match(marker).hasMatch(), qPrintable(marker));
    }

    // The journal of a run that was killed after its first row: --resume
    // sends the other rows only; without it the whole list goes out again
    // and standard error says so. Either way the journal is gone afterwards.
    void interruptedRun_data()
    {
        // LIST is replaced by the list path before the run; the order of --resume and
        // --send-mailing must not matter.
        QTest::addColumn<QStringList>("options"); // around the list
        QTest::addColumn<int>("mails");
        QTest::newRow("--resume") << QStringList{"--send-mailing", "--resume", "LIST"} << 2;
        QTest::newRow("--resume first") << QStringList{"--resume", "--send-mailing", "LIST"} << 2;
        QTest::newRow("whole list") << QStringList{"--send-mailing", "LIST"} << 3;
    }

    void interruptedRun()
    {
        QFETCH(QStringList, options);
        QFETCH(int, mails);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        const QString text = m_user + QStringLiteral("brief.txt");
        testing::writeBytes(text, "Hallo\r\n");
        const QString list = m_user + QStringLiteral("liste.csv");
        QByteArray rows;
        for (const char* to : {"a@example.org", "b@example.org", "c@example.org"})
            rows += QByteArray("N;V;") + to + ";Hallo;" + text.toUtf8() + "; ; \r\n";
        testing::writeBytes(list, rows);
        {
            // Builds the journal a killed run leaves behind: row 0 recorded as sent with a fixed
            // marker, under a header holding the current time and the fingerprint of the list's
            // lines, while the list file itself still holds no marker.
            RecipientRow first = parseRecipientRow(readRecipientList(list).lines[0]);
            first.sent = QStringLiteral("16.12.2026 21:00:00");
            const JournalHeader header{QDateTime::currentDateTime(), listFingerprint(readRecipientList(list).lines), {}};
            MailJournal(list, header, {}, 3).record(0, first, RowResult::Sent);
        }

        options.replaceInStrings(QStringLiteral("LIST"), list);
        const Result r = runClient(options);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QCOMPARE(server.messages().size(), mails);
        // Resuming skips the first address, while the whole-list run sends to it once more.
        QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("a@example.org")), mails == 3 ? 1 : 0);
        // Only the whole-list run warns on standard error, and only the resumed run reports the
        // row the interrupted run had sent.
        QCOMPARE(r.err.contains(QLatin1String("note: the last run over")), mails == 3);
        QCOMPARE(r.out.contains(QLatin1String("1 sent by the interrupted run")), mails == 2);
        const QStringList lines = readRecipientList(list).lines;
        // Resuming carries the journal's marker into the list's first row.
        if (mails == 2)
            QCOMPARE(parseRecipientRow(lines[0]).sent, QStringLiteral("16.12.2026 21:00:00"));
        // Either way every row ends up with a send time that parses.
        for (const QString& line : lines)
            QVERIFY2(platform::datefmt::parseDateTime(parseRecipientRow(line).sent).has_value(), qPrintable(line));
        QVERIFY(!QFile::exists(journalPath(list)));
    }
};

KTX_TEST_MAIN(TestCommandLineMailing)
} // namespace tst_command_line_mailing

#include "tst_command_line_mailing.moc"
