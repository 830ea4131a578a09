// ktxclient --send-mailing over a list with opted-out addresses, and
// --send-mailing --dry-run, run as the separate program a terminal or a cron
// job starts, against the local test SMTP server.
#include "client_process.h"
#include "parsed_mail.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

namespace tst_dry_run {

using namespace mailing;
using testing::SmtpTestServer;

// Each test function gets its own folder tree under the isolated home, with a user and a common
// data folder that runClient hands to the started program, so no run sees another test's lists,
// settings or opt-out file.
class DryRunTest : public QObject {
    Q_OBJECT

    QString m_root;
    // Per-user data folder, ending in '/', so relative paths such as "amdata/sendlist.csv" are
    // appended directly; the default list and the opt-out file live in its amdata folder.
    QString m_user;
    // Common data folder, ending in '/'; storeAccount writes the mail account settings into its
    // amdata folder.
    QString m_common;

    // Puts the two folder options in front of the caller's arguments, so every run reads this
    // test's folders whatever follows them.
    testing::ClientRun runClient(const QStringList& arguments)
    {
        return testing::runClientWithoutDisplay(QStringList{"--user-dir", m_user, "--common-dir", m_common} + arguments);
    }
    // Points the stored account at the test server on the loopback address and its actual port;
    // language 0 makes the program print the German texts the tests look for.
    void storeAccount(const SmtpTestServer& server)
    {
        MailSettings s;
        s.host = "127.0.0.1";
        s.port = QString::number(server.port());
        s.user = "buero@example.com";
        s.password = "secret";
        s.language = 0;
        SaveMailSettings(s, m_common + "amdata/duvoruza.ini");
    }
    // Program settings for the program started by the test.
    void configure(const QByteArray& mailGroup)
    {
        // The file lies inside m_root, so init removes it with the rest of the folder before the
        // same test runs again.
        const QString config = m_root + "/ktxclient.conf";
        testing::writeBytes(config, "[Mail]\n" + mailGroup + "\n");
        // Set before runClient is called; cleanup unsets it so a later test does not pick up this
        // test's settings.
        qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));
    }
    // Only the last 3000 characters of each stream go into a failure message, enough for the
    // summary and the last errors.
    static QString report(const testing::ClientRun& r)
    {
        return QString("exit %1\nstdout:\n%2\nstderr:\n%3").arg(r.exitCode).arg(r.out.right(3000), r.err.right(3000));
    }
    // Sorted by name, so first() and last() are the lowest and highest row numbers as long as the
    // numbers in the names have equal width.
    QStringList emlFiles(const QString& folder) const
    {
        return QDir(folder).entryList({"*.eml"}, QDir::Files, QDir::Name);
    }

private slots:
    // Send-time markers are parsed in German format here, so parseDateTime below accepts what the
    // German-language run writes.
    void initTestCase() { platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany)); }

    // Removing the folder first makes each test start empty even after an aborted earlier run;
    // configure({}) writes an empty [Mail] group so no setting from another test applies.
    void init()
    {
        m_root = testing::isolatedHome().root() + "/" + QTest::currentTestFunction();
        QDir(m_root).removeRecursively();
        m_user = m_root + "/user/";
        m_common = m_root + "/common/";
        QDir().mkpath(m_user + "amdata");
        QDir().mkpath(m_common + "amdata");
        configure({});
    }
    void cleanup() { qunsetenv("KTXCLIENT_CONFIG"); }

    // 50 rows, five of them on the opt-out list in other letter cases and
    // with blanks: 45 mails arrive, the five rows carry the marker, exit 0.
    void optedOutRowsOfARun()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        const QString text = m_user + "brief.txt";
        testing::writeBytes(text, "Hallo $Prename $Name\r\n");
        QByteArray rows;
        // The address field carries blanks on both sides and the marker and attachment fields are
        // blank, so the run must trim the address before it can match it against the opt-out list.
        for (int i = 1; i <= 50; ++i)
            rows += QString("Name%1;Vorname%1; kunde%1@example.org ;Hallo;%2; ; \r\n").arg(i).arg(text).toUtf8();
        const QString list = m_user + "amdata/sendlist.csv";
        testing::writeBytes(list, rows);
        // Row numbers, counted from 1, whose addresses the opt-out file names.
        const QList<int> optedOut = {2, 11, 25, 26, 50};
        // The entries vary letter case, leading and trailing blanks and tabs, and trailing '#'
        // comments; the last line is a whole comment, so row 1 must still get its mail.
        testing::writeBytes(m_user + "amdata/optout.txt", "# Abmeldeliste\r\n"
                                                          "KUNDE2@example.org # 2024-01-02\r\n"
                                                          "  Kunde11@Example.ORG  \r\n"
                                                          "\tkunde25@EXAMPLE.org\t# per Brief\r\n"
                                                          "kunde26@example.org\r\n"
                                                          "Kunde50@Example.Org\r\n"
                                                          "# kunde1@example.org\r\n");

        // No list argument: the run takes amdata/sendlist.csv in the user folder, the file written
        // above.
        const testing::ClientRun r = runClient({"--send-mailing"});
        QVERIFY2(r.exitCode == 0, qPrintable(report(r)));
        // 50 rows minus the five on optedOut leave 45 mails.
        QVERIFY2(r.out.contains("45 Mail(s) versendet. 5 Empfänger abgemeldet."), qPrintable(r.out));
        // The progress line shows the row's own address, trimmed and in its own case, not the
        // spelling of the opt-out file.
        QVERIFY2(r.out.contains("[11/50] kunde11@example.org: opted out, not sent"), qPrintable(r.out));
        QVERIFY2(r.out.contains("45 sent, 0 failed, 0 uncertain, 0 with an empty message, 5 opted out (50 lines)"),
                 qPrintable(r.out));
        QCOMPARE(server.messages().size(), 45);
        const QHash<QString, int> received = server.mailsPerRecipient();
        const QStringList lines = readRecipientList(list).lines;
        for (int i = 1; i <= 50; ++i) {
            // Row i is line i - 1; parseRecipientRow gives the marker the run wrote into that row.
            const QString marker = parseRecipientRow(lines[i - 1]).sent;
            const QString address = QString("kunde%1@example.org").arg(i);
            if (optedOut.contains(i)) {
                // An opted-out row gets this word as marker instead of a send time, and its
                // address gets no mail.
                QCOMPARE(marker, QString("abgemeldet"));
                QCOMPARE(received.value(address), 0);
            } else {
                // Every other row carries a send time that parses in the German format and got
                // exactly one mail.
                QVERIFY2(platform::datefmt::parseDateTime(marker).has_value(), qPrintable(lines[i - 1]));
                QCOMPARE(received.value(address), 1);
            }
        }
    }

    // A dry run of 1000 rows writes 1000 files and sends nothing; a real run
    // of the same list then sends what the files hold, as Python's email
    // package reads both (Date and Message-ID aside).
    void dryRunComposesWhatARunSends()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        // Both a mailto: and an https: target, the latter with the $Email placeholder, so the
        // written files carry the unsubscribe headers checked below.
        configure("ListUnsubscribe=\"mailto:abmelden@example.com?subject=Abmelden, "
                  "https://example.com/abmelden?u=$Email\"");
        const QString text = m_user + "brief.txt";
        // Non-ASCII text and a line holding only a dot, which the SMTP transfer has to escape and
        // the receiving side undo, so the comparison below shows whether the written file and the
        // delivered mail still read the same.
        testing::writeBytes(text, "Sehr geehrte(r) $Prename $Name,\r\n\r\n"
                                  "Grüße aus Köln – 5 € Rabatt.\r\n.\r\nAbmelden: $Unsubscribe\r\n");
        // The upper-case extension still makes the message Html, which the rows with i % 7 == 0
        // rely on.
        const QString html = m_user + "brief.HTML";
        testing::writeBytes(html, "<html><body><p>Hallo $Prename,</p><p><a href=\"$Unsubscribe\">abmelden</a>"
                                  "</p></body></html>\r\n");
        // An attachment name with an umlaut and a blank.
        const QString attachment = m_user + "Unterlagen März.pdf";
        QByteArray bytes(20000, Qt::Uninitialized);
        // A fixed seed makes the 20000 bytes the same in every run, so a difference in the compare
        // step cannot come from the data.
        QRandomGenerator rng(7);
        for (char& c : bytes)
            c = char(rng.bounded(256));
        testing::writeBytes(attachment, bytes);
        QByteArray rows;
        for (int i = 1; i <= 1000; ++i) {
            // Every seventh row uses the Html letter and every tenth the attachment, so row 70 has
            // both; the other rows give a single blank as attachment field, which stands for none.
            rows += QString("Müller%1;Zoë;kunde%1@example.org;Ihre Unterlagen Nr. %1 – Grüße;%2; ;%3\r\n")
                        .arg(i)
                        .arg(i % 7 == 0 ? html : text, i % 10 == 0 ? attachment : QString(" "))
                        .toUtf8();
        }
        const QString list = m_user + "liste.csv";
        testing::writeBytes(list, rows);
        // Kept to prove below that the dry run writes no markers into the list.
        const QByteArray before = testing::readBytes(list);

        const QString folder = m_root + "/vorschau";
        // The folder and the list as separate arguments; dryRunNamesWhatItCannotCompose passes the
        // folder as --dry-run=folder instead.
        testing::ClientRun r = runClient({"--send-mailing", "--dry-run", folder, list});
        QVERIFY2(r.exitCode == 0, qPrintable(report(r)));
        QVERIFY2(r.out.contains("1000 mail(s) written to " + folder + ", nothing sent; 0 opted out, 0 not composed"),
                 qPrintable(r.out.right(500)));
        // No connection at all, not just no mail: the dry run never talks to the server.
        QCOMPARE(server.connectionCount(), 0);
        QCOMPARE(server.messageCount(), 0);
        QCOMPARE(testing::readBytes(list), before);
        // No journal either, so a later run finds no interrupted run to ask about.
        QVERIFY(!QFile::exists(journalPath(list)));
        const QStringList files = emlFiles(folder);
        QCOMPARE(files.size(), 1000);
        // A name is the row number, zero-padded here to four digits for 1000 rows, a '-' and the
        // address; the nine-row test below gets no padding.
        QCOMPARE(files.first(), QString("0001-kunde1@example.org.eml"));
        QCOMPARE(files.last(), QString("1000-kunde1000@example.org.eml"));
        // One of them as a mail program reads it.
        const testing::ParsedMail seventh(folder + "/0007-kunde7@example.org.eml");
        QCOMPARE(seventh.header("Subject"), QString("Ihre Unterlagen Nr. 7 – Grüße"));
        // Present because the setting has an https: target.
        QCOMPARE(seventh.header("List-Unsubscribe-Post"), QString("List-Unsubscribe=One-Click"));
        QCOMPARE(seventh.leaves()[0]["content_type"].toString(), QString("text/html"));
        // $Unsubscribe became the https: target with the row's address filled in and its '@'
        // percent-encoded as %40.
        QVERIFY(seventh.leaves()[0]["text"].toString().contains(
            "<a href=\"https://example.com/abmelden?u=kunde7%40example.org\">abmelden</a>"));

        // The same list, now sent for real to the test server.
        r = runClient({"--send-mailing", list});
        QVERIFY2(r.exitCode == 0, qPrintable(report(r)));
        const QList<testing::StoredMail> sent = server.messages();
        QCOMPARE(sent.size(), 1000);
        QByteArray pairs;
        for (const testing::StoredMail& m : sent) {
            // The row number comes from the recipient's local part: "kunde7" gives mid(5) == "7",
            // so row 7.
            const int row = m.rcptTos.value(0).section('@', 0, 0).mid(5).toInt();
            // One line per mail: the dry-run file for that row, a tab and the path of the server's
            // stored copy; row 7 gives folder + "/0007-" + address + ".eml".
            pairs += QString("%1/%2-%3.eml\t%4\n")
                         .arg(folder)
                         .arg(row, 4, 10, QChar('0'))
                         .arg(m.rcptTos.value(0), m.file)
                         .toUtf8();
        }
        QProcess compare;
        // The script reads the pairs from standard input; the test takes exit code 0 with an empty
        // standard output as agreement of every pair.
        compare.start("/usr/bin/python3", {KTX_TEST_SOURCE_DIR "/support/mail_compare.py"});
        QVERIFY(compare.waitForStarted());
        compare.write(pairs);
        compare.closeWriteChannel();
        // Up to five minutes for parsing 1000 pairs of mails.
        QVERIFY(compare.waitForFinished(300000));
        QCOMPARE(compare.exitCode(), 0);
        const QByteArray differences = compare.readAllStandardOutput();
        QVERIFY2(differences.isEmpty(), differences.left(2000).constData());
    }

    // Rows whose mail cannot be composed are named, the others written; an
    // opted-out row gets no file and is no problem.
    void dryRunNamesWhatItCannotCompose()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        storeAccount(server);
        const QString text = m_user + "brief.txt";
        testing::writeBytes(text, "Hallo\r\n");
        const QString blanks = m_user + "leer.txt";
        // Only a blank and empty lines, which count as an empty mail.
        testing::writeBytes(blanks, " \r\n\r\n");
        const QString binary = m_user + "brief.pdf";
        // A PDF header with NUL bytes; the explicit length keeps the bytes after the first NUL.
        testing::writeBytes(binary, QByteArray("%PDF-1.4\0\1\2", 11));
        // Lower case here while row 8 spells the address in mixed case, so the match must ignore
        // case.
        testing::writeBytes(m_user + "amdata/optout.txt", "olaf@example.org\r\n");
        const QByteArray t = text.toUtf8();
        // In order: row 1 composable, 2 blank address, 3 blank text, 4 an empty line, 5 a binary
        // message file, 6 an attachment that opens but cannot be read, 7 the word default as
        // message, 8 opted out, 9 an address containing "../".
        const QByteArray rows = "A;Anna;anna@example.org;S;" + t + "; ; \r\n"
                                "B;Bert; ;S;" + t + "; ; \r\n"
                                "C;Carl;carl@example.org;S;" + blanks.toUtf8() + "; ; \r\n"
                                "\r\n"
                                "D;Dora;dora@example.org;S;" + binary.toUtf8() + "; ; \r\n"
                                "E;Emil;emil@example.org;S;" + t + "; ;/proc/self/mem\r\n"
                                "F;Fritz;fritz@example.org;S;default; ; \r\n"
                                "O;Olaf;Olaf@Example.org;S;" + t + "; ; \r\n"
                                "Z;Zoe;../../zoe/x@example.org;S;" + t + "; ; \r\n";
        const QString list = m_user + "liste.csv";
        testing::writeBytes(list, rows);

        const QString folder = m_root + "/vorschau";
        // The folder joined to the option with '='.
        const testing::ClientRun r = runClient({"--send-mailing", "--dry-run=" + folder, list});
        // Exit 1: the run went through but some rows could not be composed; a run that cannot
        // start exits 2, as dryRunThatCannotStart expects.
        QVERIFY2(r.exitCode == 1, qPrintable(report(r)));
        // Rows 6 and 7 are only checked for being named, not for their wording; the empty line of
        // row 4 is no error.
        for (const char* row : {"row 2: Mailadresse fehlt oder ungültig!", "row 3: Leere Mail!",
                                "row 5: Mitteilungsdatei ist keine Textdatei!", "row 6: ", "row 7: ",
                                "error: 5 row(s) could not be composed"})
            QVERIFY2(r.err.contains(QString::fromUtf8(row)), row);
        // The opted-out row is reported on standard output, not counted among the five errors.
        QVERIFY2(r.out.contains("[8/9] Olaf@Example.org: opted out, not sent"), qPrintable(r.out));
        // Only rows 1 and 9 get files; in row 9's name each '/' of the address became '_', so the
        // file stays inside the folder.
        QCOMPARE(emlFiles(folder), QStringList({"1-anna@example.org.eml", "9-.._.._zoe_x@example.org.eml"}));
        QCOMPARE(server.connectionCount(), 0);
        // Failing rows get no marker either: the list stays byte for byte as written.
        QCOMPARE(testing::readBytes(list), rows);
    }

    // Each row's arguments hold "DIR" where the test's folder goes; account says whether
    // storeAccount runs; error is a text that standard error must contain.
    void dryRunThatCannotStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("error");
        // --dry-run needs a folder, and a blank one counts as none.
        QTest::newRow("no folder") << QStringList{"--send-mailing", "--dry-run"} << true << "usage:";
        QTest::newRow("blank folder") << QStringList{"--send-mailing", "--dry-run", " "} << true << "usage:";
        // --resume cannot be combined with --dry-run.
        QTest::newRow("with --resume") << QStringList{"--send-mailing", "--resume", "--dry-run", "DIR"} << true
                                       << "usage:";
        QTest::newRow("no account") << QStringList{"--send-mailing", "--dry-run", "DIR"} << false
                                    << "Bitte zunächst alle Accountdaten ausfüllen!";
        // A list path that does not exist, while the default list does.
        QTest::newRow("no list") << QStringList{"--send-mailing", "--dry-run", "DIR", "nowhere.csv"} << true
                                 << "Empfängerliste nicht gefunden!";
    }

    void dryRunThatCannotStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, account);
        QFETCH(QString, error);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        if (account)
            storeAccount(server);
        // A default list exists in every case, so the "no list" row fails only because of the path
        // it names.
        testing::writeBytes(m_user + "amdata/sendlist.csv", "A;Anna;anna@example.org;S; ; ; \r\n");
        const QString folder = m_root + "/vorschau";
        // Replaces the "DIR" element with this test's output folder.
        arguments.replaceInStrings("DIR", folder);
        const testing::ClientRun r = runClient(arguments);
        // Exit 2 in every case, distinct from the 1 for rows that could not be composed.
        QVERIFY2(r.exitCode == 2, qPrintable(report(r)));
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        // The output folder is not created when the run cannot start.
        QVERIFY(!QFile::exists(folder));
        QCOMPARE(server.connectionCount(), 0);
    }
};

KTX_TEST_MAIN(DryRunTest)
} // namespace tst_dry_run

#include "tst_dry_run.moc"
