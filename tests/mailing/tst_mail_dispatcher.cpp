/*
 * Runs MailDispatcher mailings inside the test process against a local SMTP test server and checks
 * what they leave behind. A Run connects a dispatcher to scripted dialogs, which answer and record
 * every box and question, and to a Host observer, whose processPendingInput hook lets a test act
 * in the middle of a run. startMailing then works through a list file written under the isolated
 * home. Each test checks the rewritten list through the marker field of its rows, the mails the
 * server stored and parsed back, the dialogs asked, the window fields and lastRun(). Program
 * settings reach the dispatcher through a file named in KTXCLIENT_CONFIG, which cleanup unsets
 * while it deletes the data folder.
 */
#include "parsed_mail.h"
#include "scripted_dialogs.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include "mailing/list_lock.h"
#include "mailing/mail_dispatcher.h"
#include "mailing/mail_journal.h"
#include "mailing/mail_texts.h"
#include "mailing/message_text.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <QSysInfo>

#include <functional>
#include <unistd.h>

namespace tst_mail_dispatcher {

using namespace mailing;
using platform::MsgKind;
using platform::MsgResult;
using testing::ParsedMail;
using testing::ScriptedDialogs;
using testing::SmtpServerOptions;
using testing::SmtpTestServer;

namespace {

// The marker a row gets for a missing or refused address; the leading blank is part of it, and
// RunErrorText joins these markers without separators.
const QString kInvalid = QStringLiteral(" Mailadresse fehlt oder ungültig!");
// The start of each mail error box; the server's reply follows after a line break.
const QString kMailError = QStringLiteral("Fehler beim Mailversand. Bitte prüfen Sie Ihre Firewalleinstellungen "
                                          "und die Internetverbindung!");
const QString kDefaultQuestion = QStringLiteral("Keine Text/Html-Datei angegeben. Standardtext verwenden?");

// All files of a test lie under data/ in the isolated home, so cleanup removes them with one call.
QString dataPath(const QString& name)
{
    return testing::isolatedHome().root() + QStringLiteral("/data/") + name;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = dataPath(name);
    testing::writeBytes(path, bytes);
    return path;
}

// The rows as readRecipientList splits the file, without the line ends.
QStringList listLines(const QString& path)
{
    return readRecipientList(path).lines;
}

// Parses with the locale set through platform::datefmt, German from initTestCase on, so a marker
// in English format fails here.
bool isTimestamp(const QString& marker)
{
    return platform::datefmt::parseDateTime(marker).has_value();
}

// Empty when rows 1 to `sent` carry a send time and the others are as
// written; with none sent the file must be untouched.
QString markedUpTo(const QString& list, const QByteArray& rows, int sent)
{
    // With none sent the bytes must be identical, so even a rewrite that only changes encoding or
    // line ends is reported.
    if (sent == 0)
        return testing::readBytes(list) == rows ? QString() : QStringLiteral("the file changed");
    const QStringList lines = listLines(list);
    // The rows end in CRLF, so the split leaves an empty last element: "a\r\nb\r\n" gives ["a",
    // "b", ""], and removeLast leaves the two rows.
    QStringList original = QString::fromUtf8(rows).split(QStringLiteral("\r\n"));
    original.removeLast(); // after the last line end
    if (lines.size() != original.size())
        return QStringLiteral("%1 lines instead of %2").arg(lines.size()).arg(original.size());
    for (int i = 0; i < lines.size(); ++i) {
        // The first `sent` rows need a parseable send time in their marker field; every later row
        // must equal its original text exactly.
        const bool ok = i < sent ? isTimestamp(parseRecipientRow(lines[i]).sent) : lines[i] == original[i];
        if (!ok)
            return QStringLiteral("line %1: %2").arg(i + 1).arg(lines[i].left(200));
    }
    return {};
}

// The host's side: records what the dispatcher announces and can act when
// it lets pending input through.
struct Host final : MailDispatcherObserver {
    // Records every field the dispatcher announces; for the status panel it also copies the text
    // at that moment, so statuses keeps texts that a later change overwrites.
    void fieldChanged(MailField field) override
    {
        changed.append(field);
        if (field == MailField::PanelMessage && fields)
            statuses.append(fields->PanelMessage.text);
    }
    // One outcome per row the run finished, in row order.
    void rowFinished(const RowOutcome& outcome) override { rows.append(outcome); }
    // Counts the passes and runs the test's hook; in these tests, with no throttling, there is one
    // pass per row, made before that row's mail goes out.
    void processPendingInput() override
    {
        ++pending;
        if (onPending)
            onPending();
    }
    QList<MailField> changed;
    // Filled only when fields is set, which Run's constructor does.
    QStringList statuses; // every text the status panel showed
    const MailWindowFields* fields = nullptr;
    QList<RowOutcome> rows;
    // Number of passes through pending input during the run.
    int pending = 0;
    // Optional; tests set it to stop the run, stop the server or rewrite the list at a chosen row.
    std::function<void()> onPending;
};

// A dispatcher set up as the window leaves it after a show, pointed at the
// test server.
struct Run {
    // Points fields at the dispatcher's own fields so the Host can read the panel text, and writes
    // a default message file with $PreName and $Name placeholders.
    explicit Run(const SmtpTestServer& server, const QString& list)
    {
        d.setObserver(&host);
        host.fields = &d.fields();
        d.ListFile = list;
        d.DefaultMessageFile = writeFile(QStringLiteral("defaultmail.txt"),
                                         "Sehr geehrte(r) Frau/Herr $PreName $Name,\r\n\r\nText.\r\n");
        d.ConfirmUnusualPort = false; // the server's port is not 25
        MailWindowFields& f = d.fields();
        f.EditHost = QStringLiteral("127.0.0.1");
        f.EditPort = QString::number(server.port());
        f.EditUser = QStringLiteral("buero@example.com");
        f.MaskEdit = QStringLiteral("secret");
    }
    // The send question names the row count and the list's file name.
    void expectSendQuestion(int rows, const QString& listName = QStringLiteral("list.csv"))
    {
        dialogs.expectMessage(MsgKind::Confirmation,
                              QStringLiteral("Mailing an %1 Empfänger aus %2 versenden?").arg(rows).arg(listName),
                              MsgResult::Yes);
    }
    // Also checks the caption and that the box offers OK and Cancel.
    void expectDefaultQuestion(MsgResult answer = MsgResult::Ok)
    {
        Expectation& e = dialogs.expectMessage(MsgKind::Confirmation, kDefaultQuestion, answer);
        e.caption = QStringLiteral("Mailinhalt");
        e.buttons = platform::MsgButtons::OkCancel;
    }
    using Expectation = testing::Expectation;

    // Declared before d, and so is host: members are destroyed in reverse order, so both outlive
    // the dispatcher that refers to them.
    ScriptedDialogs dialogs;
    Host host;
    MailDispatcher d;
};

QString letter(const QString& name, const QByteArray& text)
{
    return writeFile(name, text);
}

// One row per address, all with the same message file.
QByteArray rowsTo(const QList<QByteArray>& addresses, const QString& messageFile)
{
    // Every row gets the name "N", first name "V", subject "S", a blank marker and a blank
    // attachment field; only address and message file vary.
    QByteArray rows;
    for (const QByteArray& to : addresses)
        rows += "N;V;" + to + ";S;" + messageFile.toUtf8() + "; ; \r\n";
    return rows;
}

// The mail connection trusts the test server's certificate.
void trustTestCertificate()
{
    // Writes ktxclient.conf, the same file configureMail writes, so a test uses one of the two.
    const QString config = writeFile(QStringLiteral("ktxclient.conf"),
                                     "[Mail]\nCaFile=" + testing::testCertificate().certFile.toUtf8() + "\n");
    qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));
}

// Program settings for the run (the [Mail] group).
void configureMail(const QByteArray& lines)
{
    // The caller's lines must end in '\n'; the settings file is replaced, not extended.
    const QString config = writeFile(QStringLiteral("ktxclient.conf"), "[Mail]\n" + lines);
    qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));
}

// How many rows of the list carry a send time once the journal beside it
// is merged, read from a copy so that the run's own files stay as they are.
int markedOnDisk(const QString& list)
{
    // A fixed scratch copy; the journal left by an earlier call is removed first so it cannot mix
    // with the current one.
    const QString scratch = dataPath(QStringLiteral("scratch/list.csv"));
    testing::writeBytes(scratch, testing::readBytes(list));
    QFile::remove(journalPath(scratch));
    if (QFile::exists(journalPath(list)))
        testing::writeBytes(journalPath(scratch), testing::readBytes(journalPath(list)));
    RecipientList copy = readRecipientList(scratch);
    // Merges the copied journal into the scratch list; the count below is read from the file as
    // recoverJournal left it.
    recoverJournal(scratch, copy);
    int marked = 0;
    for (const QString& line : readRecipientList(scratch).lines)
        marked += isTimestamp(parseRecipientRow(line).sent);
    return marked;
}

// The start of the status text shown during a retry pause.
const QString kRetryWaitingGerman = QStringLiteral("Der Mailserver nimmt die Mail vorübergehend nicht an.");

} // namespace

class TestMailDispatcher : public QObject {
    Q_OBJECT

private slots:
    // Send times are parsed in German format unless a test says otherwise.
    void initTestCase()
    {
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
    }

    void cleanup()
    {
        // Also removes the list and message files written by the test, so the next test starts
        // with no journal or list left over.
        QDir(dataPath(QString())).removeRecursively();
        qunsetenv("KTXCLIENT_CONFIG");
    }

    void threeRowsSecondWithoutAddress()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       "Berg;Anna;anna@example.org;Hallo Anna; ; ; \r\n"
                                       "Leer;Lisa; ;Hallo Lisa; ; ; \r\n"
                                       "Ost;Olaf;olaf@example.org;Hallo Olaf;default;;;;;;;;;;;\r\n");
        // Row 1's message field is blank and row 3 names the default, so the default text applies
        // to rows that are sent.
        Run run(server, list);
        run.expectSendQuestion(3);
        // Asked once for the whole run, before the first mail.
        run.expectDefaultQuestion(); // once for the run, before the first mail
        run.d.startMailing();
        run.dialogs.verify();

        const QStringList lines = listLines(list);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QLatin1String("Berg;Anna;anna@example.org;Hallo Anna; ;")));
        // Row 2 gets the address marker in the sixth field; its blank message and attachment
        // fields stay as they were.
        QCOMPARE(lines[1], QStringLiteral("Leer;Lisa; ;Hallo Lisa; ;") + kInvalid + QStringLiteral("; ;"));
        const RecipientRow first = parseRecipientRow(lines[0]);
        QVERIFY2(isTimestamp(first.sent), qPrintable(first.sent));
        // Row 1 keeps its blank attachment field after the marker; row 3, written with 15 fields,
        // comes back as seven fields and a trailing ';', as in "a;b;c;d;e;f;g;" with seven ';'.
        QVERIFY(lines[0].endsWith(QLatin1String("; ;")));
        // The editor's 15 fields come back as seven and a trailing ';'.
        QCOMPARE(lines[2].count(QLatin1Char(';')), 7);
        QVERIFY(isTimestamp(parseRecipientRow(lines[2]).sent));

        const MailWindowFields& f = run.d.fields();
        // Two of three rows were sent; the failed row does not count.
        QCOMPARE(f.PanelMessage.text, QStringLiteral("2 Mail(s) versendet."));
        QCOMPARE(f.PanelMessage.colour, PanelColour::Navy);
        // Progress counts every row handled, the failed one included.
        QCOMPARE(f.ProgressBar1.position, 3);
        QCOMPARE(f.ProgressBar1.maximum, 3);
        // Edit1 holds the number of the row last handled.
        QCOMPARE(f.Edit1, QStringLiteral("3"));
        QVERIFY(f.ImageConnect);
        // One pass through pending input per row, the failed row included.
        QCOMPARE(run.host.pending, 3);
        QCOMPARE(run.host.rows.size(), 3);
        QCOMPARE(run.host.rows[1].result, RowResult::Failed);
        QVERIFY(!run.d.isRunning());
        QCOMPARE(run.d.lastRun().sent, 2);
        QCOMPARE(run.d.lastRun().failed, 1);

        // One connection for the whole run: the rows share it.
        QCOMPARE(server.connectionCount(), 1);
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 2);
        // The second stored mail is row 3, as row 2 was never sent.
        QCOMPARE(stored[1].rcptTos, QStringList{QStringLiteral("olaf@example.org")});
        const ParsedMail mail(stored[0].file);
        QCOMPARE(mail.header("Subject"), QStringLiteral("Hallo Anna"));
        QCOMPARE(mail.header("From"), QStringLiteral("buero@example.com"));
        // The placeholders are filled from the row's name fields, and the CRLF line ends of the
        // file come back as "\n".
        QCOMPARE(mail.leaves()[0]["text"].toString(),
                 QStringLiteral("Sehr geehrte(r) Frau/Herr Anna Berg,\n\nText.\n"));
    }

    // Each failing row's marker holds its own cause, once; the run's error
    // text still collects them all. An empty message leaves its row alone.
    void markersNameTheirOwnCause()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("text.txt"), "Hallo $Prename\r\n");
        const QString empty = letter(QStringLiteral("empty.txt"), " \r\n\t\r\n");
        // Every row starts with the marker "old" to show that a failure replaces it; row A has an
        // empty address field, row D a blank one, and row C a message of blanks only.
        const QByteArray rows = "A;a;;S;" + text.toUtf8() + ";old;\r\n"
                                "B;b;b@example.org;S;" + text.toUtf8() + ";old;\r\n"
                                "C;c;c@example.org;S;" + empty.toUtf8() + ";old;\r\n"
                                "D;d; ;S;" + text.toUtf8() + ";old;\r\n"
                                "E;e;e@example.org;S;" + text.toUtf8() + ";old;\r\n";
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        // No send question is asked in unattended mode, but the mail error box still appears.
        run.d.UnattendedMode = true;
        run.dialogs.expectMessageContaining(MsgKind::Error, kMailError); // row E: the server is gone
        // The server stops at the pass for row 4, which has no address, so row 5 is the first to
        // find the server gone.
        run.host.onPending = [&] {
            if (run.d.fields().Edit1 == QLatin1String("4"))
                server.stop();
        };
        run.d.startMailing();
        run.dialogs.verify();

        const QStringList lines = listLines(list);
        QCOMPARE(parseRecipientRow(lines[0]).sent, kInvalid);
        QVERIFY(isTimestamp(parseRecipientRow(lines[1]).sent));
        QCOMPARE(lines[2], QString::fromUtf8(rows.split('\n')[2]).chopped(1)); // unchanged
        QCOMPARE(parseRecipientRow(lines[3]).sent, kInvalid);
        // Not the address's fault: what went wrong with the connection, once.
        const QString lost = parseRecipientRow(lines[4]).sent;
        // The cause must hold no ';', which would split the row into more fields.
        QVERIFY2(lost.startsWith(QStringLiteral(" Senden fehlgeschlagen: ")) && !lost.contains(kInvalid)
                     && !lost.contains(QLatin1Char(';')),
                 qPrintable(lost));
        // The causes in row order, A, C, D and E, with the empty mail named but not counted as
        // failed.
        QCOMPARE(run.d.RunErrorText, kInvalid + QStringLiteral(" Leere Mail!") + kInvalid + lost);
        QCOMPARE(run.d.lastRun().emptyMessages, 1);
        // A, D and E failed; C counts only as an empty message.
        QCOMPARE(run.d.lastRun().failed, 3);
    }

    void stopAfterRowTen()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("text.txt"), "Hallo $Name\r\n");
        QByteArray rows;
        for (int i = 1; i <= 100; ++i)
            rows += QStringLiteral("N%1;V%1;r%1@example.org;S%1;%2; ; \r\n").arg(i).arg(text).toUtf8();
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.expectSendQuestion(100);
        // The operator presses Stop while row 10 is sent; the run sees it
        // when it next lets input through.
        run.host.onPending = [&] {
            // The pass with Edit1 at "10" comes before row 10's mail, and the result below shows
            // that row 10 is still sent and marked.
            if (run.d.fields().Edit1 == QLatin1String("10"))
                run.d.requestStop();
            // The hook only ever runs while the run is active.
            QVERIFY(run.d.isRunning());
        };
        run.d.startMailing();

        QCOMPARE(markedUpTo(list, rows, 10), QString());
        QCOMPARE(run.d.fields().PanelMessage.text, QStringLiteral("Mailing abgebrochen!"));
        QCOMPARE(run.d.fields().PanelMessage.colour, PanelColour::Maroon);
        QVERIFY(run.d.lastRun().stopped);
        QCOMPARE(server.messages().size(), 10);
        // The stop ends the single connection; nothing reconnects.
        QCOMPARE(server.connectionCount(), 1);
        // Disconnected once the stopped run returns.
        QVERIFY(!run.d.IdSMTP.connected());
    }

    // The default-text question comes once, before the first mail, when any
    // row to be sent uses the default text; Cancel ends the run with nothing
    // sent and the file untouched.
    void defaultQuestionOnceBeforeTheFirstMail_data()
    {
        // Which of the four rows has a blank message field, meaning the default text; 0 for none.
        QTest::addColumn<int>("defaultRow"); // the one row without a message file; 0 none
        QTest::addColumn<int>("answerValue");
        QTest::newRow("third row, OK") << 3 << int(MsgResult::Ok);
        QTest::newRow("third row, Cancel") << 3 << int(MsgResult::Cancel);
        QTest::newRow("no row uses it") << 0 << int(MsgResult::Ok);
    }

    void defaultQuestionOnceBeforeTheFirstMail()
    {
        QFETCH(int, defaultRow);
        QFETCH(int, answerValue);
        // The data table holds the answer as int; it is cast back here.
        const auto answer = MsgResult(answerValue);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        QByteArray rows;
        for (int i = 1; i <= 4; ++i)
            rows += QStringLiteral("N%1;V%1;r%1@example.org;S;%2; ; \r\n")
                        .arg(i)
                        .arg(i == defaultRow ? QStringLiteral(" ") : text)
                        .toUtf8();
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.expectSendQuestion(4);
        if (defaultRow > 0)
            run.expectDefaultQuestion(answer);
        run.d.startMailing();
        run.dialogs.verify();

        const bool cancelled = answer == MsgResult::Cancel;
        QCOMPARE(run.d.lastRun().cancelled, cancelled);
        // Cancel at row 3's question still sends nothing from rows 1 and 2, since the question
        // comes before the first mail.
        QCOMPARE(server.messages().size(), cancelled ? 0 : 4);
        QCOMPARE(markedUpTo(list, rows, cancelled ? 0 : 4), QString());
        if (cancelled) {
            QCOMPARE(run.d.fields().PanelMessage.text, QStringLiteral("Mailing abgebrochen!"));
            QCOMPARE(run.d.fields().ProgressBar1.position, 0);
        }
    }

    // SMTP failures: the mail error box for the row (also unattended), the
    // row marked, the run going on with the next row.
    void smtpFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("connections");
        // The refused recipient is the second row; the dispatcher connects again for the third,
        // hence two connections.
        QTest::newRow("refused recipient") << "refused" << 2 << 2;
        // The server is stopped before the run, so no connection and no mail.
        QTest::newRow("closed port") << "closed" << 0 << 0;
        // A host name with '@' and '/' cannot be reached either.
        QTest::newRow("bad host name") << "host" << 0 << 0;
    }

    void smtpFailures()
    {
        QFETCH(QString, failure);
        QFETCH(int, delivered);
        QFETCH(int, connections);
        SmtpServerOptions options;
        options.reject = {QStringLiteral("gone@example.org")};
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        trustTestCertificate();
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       rowsTo({"a@example.org", "gone@example.org", "b@example.org"}, text));
        Run run(server, list);
        run.d.UnattendedMode = true;
        // A password that must appear neither in an error box nor in a marker.
        QString secret = QStringLiteral("Wr0ng-S3cret");
        if (failure == QLatin1String("closed")) {
            // Keeps the server's own port, which stop() then leaves closed.
            run.d.fields().EditPort = QString::number(server.port());
            server.stop();
        } else if (failure == QLatin1String("host")) {
            run.d.fields().EditHost = QStringLiteral("evil@host/x");
        }
        run.d.fields().MaskEdit = secret;
        // One box per failed row: 1 when only the refused address fails, 3 when no row gets
        // through.
        const int errorBoxes = 3 - delivered;
        for (int i = 0; i < errorBoxes; ++i)
            run.dialogs.expectMessageContaining(MsgKind::Error, kMailError);
        run.d.startMailing();
        run.dialogs.verify();

        for (const testing::Asked& a : run.dialogs.asked()) {
            QVERIFY2(a.text.startsWith(kMailError + QLatin1Char('\n')), qPrintable(a.text));
            QVERIFY2(!a.text.contains(secret), qPrintable(a.text));
            // The server's own reply beside its code.
            if (failure == QLatin1String("refused"))
                QVERIFY2(a.text.contains(QLatin1String("RCPT failed: 550 5.1.1 Mailbox unavailable")), qPrintable(a.text));
        }
        // Each failed row names its own cause once: the refused address as
        // such, a server that cannot be reached by what went wrong.
        const QStringList lines = listLines(list);
        int failed = 0;
        for (int i = 0; i < 3; ++i) {
            const QString marker = parseRecipientRow(lines[i]).sent;
            // With two delivered only the second row, index 1, failed.
            const bool sent = delivered == 3 || (delivered == 2 && i != 1);
            if (sent) {
                QVERIFY2(isTimestamp(marker), qPrintable(marker));
                continue;
            }
            ++failed;
            if (failure == QLatin1String("refused")) {
                // A refused recipient is blamed on the address, with the same marker as a missing
                // one.
                QCOMPARE(marker, kInvalid);
            } else {
                QVERIFY2(marker.startsWith(QStringLiteral(" Senden fehlgeschlagen: ")), qPrintable(marker));
                // The cause appears once, even though it is the same for each row.
                QVERIFY2(marker.count(QStringLiteral("Senden fehlgeschlagen")) == 1, qPrintable(marker));
                QVERIFY2(!marker.contains(secret) && !marker.contains(QLatin1Char(';')), qPrintable(marker));
            }
        }
        QCOMPARE(run.d.lastRun().failed, failed);
        QCOMPARE(run.d.fields().PanelMessage.text, QStringLiteral("%1 Mail(s) versendet.").arg(delivered));
        // With the server stopped its counts say nothing about the run.
        if (failure != QLatin1String("closed")) {
            QCOMPARE(server.messages().size(), delivered);
            QCOMPARE(server.connectionCount(), connections);
        }
    }

    // A refused login ends the run at once: one login attempt, not one per
    // row, one box that says so, and the rows done before keep their markers.
    void refusedLoginEndsTheRun_data()
    {
        // How many logins the server accepts before refusing every later one.
        QTest::addColumn<int>("loginsAccepted"); // by the server, before it refuses every login
        QTest::addColumn<int>("language");
        QTest::newRow("wrong password") << 0 << 0;
        QTest::newRow("wrong password, English") << 0 << 1;
        // Row 2 is refused, which closes the connection; the new login for
        // row 3 is refused (a provider that locked the account).
        QTest::newRow("refused at the second login") << 1 << 0;
    }

    void refusedLoginEndsTheRun()
    {
        QFETCH(int, loginsAccepted);
        QFETCH(int, language);
        SmtpServerOptions options;
        options.user = QStringLiteral("buero@example.com");
        options.password = QStringLiteral("right");
        options.starttls = true;
        options.loginsAccepted = loginsAccepted;
        options.reject = {QStringLiteral("gone@example.org")};
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        trustTestCertificate();
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QByteArray rows =
            rowsTo({"a@example.org", "gone@example.org", "b@example.org", "c@example.org", "d@example.org"}, text);
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.d.UnattendedMode = true; // the boxes appear all the same
        run.d.Language = language;
        const bool wrongPassword = loginsAccepted == 0;
        // Either the wrong password or the accepted one; neither may appear in the box.
        const QString secret = wrongPassword ? QStringLiteral("Wr0ng-S3cret") : options.password;
        run.d.fields().MaskEdit = secret;
        // Only when the first login succeeded does row 2's rejection produce a box.
        if (!wrongPassword)
            run.dialogs.expectMessageContaining(MsgKind::Error, kMailError); // row 2
        // The refusal text in the run's language, ending in a line break before the server's
        // reply.
        const QString refused = language == 0
            ? QStringLiteral("Der Mailserver hat die Anmeldung abgelehnt. Bitte prüfen Sie Mailadresse und "
                             "Passwort! Das Mailing wurde beendet, damit das Konto nicht gesperrt wird.\n")
            : QStringLiteral("The mail server refused the login. Please check the mail address and the "
                             "password! The mailing was stopped so that the account is not locked.\n");
        run.dialogs.expectMessageContaining(MsgKind::Error, refused);
        run.d.startMailing();
        run.dialogs.verify();

        const QString box = run.dialogs.asked().last().text;
        QVERIFY2(box.contains(QLatin1String("535 5.7.8 Authentication credentials invalid")), qPrintable(box));
        QVERIFY2(!box.contains(secret), qPrintable(box));
        // A single login attempt when the password is wrong, not one per row; two when the second
        // login is the one refused.
        QCOMPARE(server.loginAttempts(), wrongPassword ? 1 : 2);
        QCOMPARE(server.messages().size(), wrongPassword ? 0 : 1);
        QVERIFY(run.d.lastRun().loginRefused);
        QVERIFY(!run.d.isRunning());
        QVERIFY(!run.d.IdSMTP.connected());
        QCOMPARE(run.d.fields().PanelMessage.text, mailTexts(language).mailingAborted);
        QCOMPARE(run.d.fields().PanelMessage.colour, PanelColour::Maroon);
        if (wrongPassword) {
            // With the first login refused nothing was sent, so the list stays byte for byte as
            // written.
            QCOMPARE(testing::readBytes(list), rows); // nothing done, nothing written
            return;
        }
        // Rows 1 and 2 as done; the row of the refused login and those
        // after it as they were, for the next run.
        const QStringList lines = listLines(list);
        // No removeLast is needed, as only rows 3 to 5 are compared.
        const QStringList original = QString::fromUtf8(rows).split(QStringLiteral("\r\n"));
        QVERIFY(isTimestamp(parseRecipientRow(lines[0]).sent));
        QCOMPARE(parseRecipientRow(lines[1]).sent, kInvalid);
        for (int i = 2; i < 5; ++i)
            QCOMPARE(lines[i], original[i]);
    }

    // A row whose message file is no text (a PDF named by mistake) or too
    // large fails with a marker that says so; the run goes on.
    void unusableMessageFileFailsItsRow()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "Hallo $Name\r\n");
        // Begins like a PDF and holds NUL bytes; the length 20 keeps all of them.
        const QString pdf = writeFile(QStringLiteral("Preise.pdf"), QByteArray("%PDF-1.4\n\x00\x01\x02 stream", 20));
        const QString huge = dataPath(QStringLiteral("huge.txt"));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit; the file is sparse, so it takes no disk space.
            QVERIFY(f.resize(kMaxMessageTextBytes + 1)); // sparse: takes no room
        }
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       "A;V;a@example.org;S;" + text.toUtf8() + "; ; \r\n"
                                       "B;V;b@example.org;S;" + pdf.toUtf8() + "; ; \r\n"
                                       "C;V;c@example.org;S;" + huge.toUtf8() + "; ; \r\n"
                                       "D;V;d@example.org;S;" + text.toUtf8() + "; ; \r\n");
        Run run(server, list);
        run.d.UnattendedMode = true;
        run.d.startMailing();

        const QStringList lines = listLines(list);
        QVERIFY(isTimestamp(parseRecipientRow(lines[0]).sent));
        const QString notText = QStringLiteral(" Mitteilungsdatei ist keine Textdatei!");
        QCOMPARE(parseRecipientRow(lines[1]).sent, notText);
        // The limit is named in the marker itself.
        QCOMPARE(parseRecipientRow(lines[2]).sent, QStringLiteral(" Mitteilungsdatei zu groß (über 10 MB)!"));
        QVERIFY(isTimestamp(parseRecipientRow(lines[3]).sent));
        QCOMPARE(run.d.lastRun().failed, 2);
        QCOMPARE(run.d.fields().PanelMessage.text, QStringLiteral("2 Mail(s) versendet."));
        const auto stored = server.messages();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].rcptTos, QStringList{QStringLiteral("d@example.org")});
        // Row D's mail, with $Name filled from its first field.
        QCOMPARE(ParsedMail(stored[1].file).leaves()[0]["text"].toString(), QStringLiteral("Hallo D\n"));
    }

    // Send times go into the list in the format of the program's language,
    // whatever locale the caller has.
    void markerDateFormatFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("callerLocale");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("pattern");
        // Day and month with two digits and dots, a 24-hour time.
        const QString german = QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$");
        // Month and day without padding, slashes, a 12-hour time with AM or PM.
        const QString english = QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M$");
        QTest::newRow("German, caller US") << "en_US" << 0 << german;
        QTest::newRow("German, caller C") << "C" << 0 << german;
        QTest::newRow("English, caller German") << "de_DE" << 1 << english;
    }

    void markerDateFormatFollowsTheLanguage()
    {
        QFETCH(QString, callerLocale);
        QFETCH(int, language);
        QFETCH(QString, pattern);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       rowsTo({"a@example.org"}, letter(QStringLiteral("t.txt"), "x\r\n")));
        Run run(server, list);
        run.d.UnattendedMode = true;
        run.d.Language = language;
        // Only the caller's locale changes; the marker must follow Language anyway.
        platform::datefmt::setLocale(QLocale(callerLocale));
        run.d.startMailing();
        // Restored right after, so later checks of German markers still parse.
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));

        const QString marker = parseRecipientRow(listLines(list)[0]).sent;
        QVERIFY2(QRegularExpression(pattern).match(marker).hasMatch(), qPrintable(marker));
    }

    void starttlsWithLogin()
    {
        SmtpServerOptions options;
        options.user = QStringLiteral("buero@example.com");
        // Non-ASCII letters, '$' and a blank inside the password test how the login sends it.
        options.password = QStringLiteral("pä$$ wörd");
        options.starttls = true;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        trustTestCertificate();
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"), rowsTo({"a@example.org", "b@example.org"}, text));
        Run run(server, list);
        run.d.UnattendedMode = true;
        run.d.fields().EditHost = QStringLiteral("localhost");
        // The blanks around the password are trimmed before the login, so the server's password
        // matches.
        run.d.fields().MaskEdit = QStringLiteral(" ") + options.password + QStringLiteral(" "); // sent trimmed
        run.d.startMailing();

        QCOMPARE(run.d.lastRun().sent, 2);
        QCOMPARE(server.connectionCount(), 1);
        for (const testing::StoredMail& m : server.messages()) {
            // Every mail went through TLS and was sent as the logged-in user.
            QVERIFY(m.tls);
            QCOMPARE(m.authUser, options.user);
        }
    }

    // Message files: placeholders replaced ignoring case, Html by extension,
    // the text read with its byte-order mark.
    void messageFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("text");
        // The placeholders match in any case, also when two stand directly next to each other.
        QTest::newRow("txt, any case") << "letter.txt" << QByteArray("Hallo $PRENAME $name, $Prename$Name.\r\n")
                                       << "text/plain" << "Hallo Anna Berg, AnnaBerg.\n";
        // The upper-case .HTML extension still selects Html.
        QTest::newRow("HTML upper case") << "letter.HTML" << QByteArray("<p>Liebe $prename</p>\r\n")
                                         << "text/html" << "<p>Liebe Anna</p>\n";
        QTest::newRow("htm") << "letter.htm" << QByteArray("<b>$NAME</b>") << "text/html" << "<b>Berg</b>\n";
        // Only the last extension counts, so this file is plain text.
        QTest::newRow("html.txt") << "letter.html.txt" << QByteArray("<b>$Name</b>") << "text/plain" << "<b>Berg</b>\n";
        // The UTF-8 byte-order mark is dropped from the text.
        QTest::newRow("utf-8 mark") << "utf8.txt" << QByteArray("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f""e $Name\r\n")
                                    << "text/plain" << "Grüße Berg\n";
        // UTF-8 without a mark and with LF line ends reads the same.
        QTest::newRow("utf-8 without mark, from a Linux editor")
            << "linux.txt" << QByteArray("Gr\xc3\xbc\xc3\x9f""e $Name\n") << "text/plain" << "Grüße Berg\n";
        // A little-endian UTF-16 mark, then "$Name" and one more character as 16-bit units: 2 + 6
        // * 2 = 14 bytes, given explicitly because of the NUL bytes.
        QTest::newRow("utf-16 mark") << "utf16.txt" << QByteArray("\xff\xfe$\0N\0a\0m\0e\0\xe4\0", 14)
                                     << "text/plain" << "Bergä\n";
        // Bytes that are not valid UTF-8 are read in a single-byte code page, as the expected text
        // shows; 0x80 becomes the euro sign.
        QTest::newRow("ansi") << "ansi.txt" << QByteArray("Gr\xfc\xdf""e $Name \x80\r\n") << "text/plain"
                              << "Grüße Berg €\n";
    }

    void messageFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, contentType);
        QFETCH(QString, text);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString file = letter(fileName, bytes);
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       "Berg;Anna;anna@example.org;S;" + file.toUtf8() + "; ; \r\n");
        Run run(server, list);
        run.d.UnattendedMode = true;
        run.d.startMailing();

        // The row's own message file is the current one after the run.
        QCOMPARE(run.d.CurrentMessageFile, file);
        QCOMPARE(run.d.fields().SelHtml, contentType == QLatin1String("text/html") ? MessageFormat::Html
                                                                                   : MessageFormat::Text);
        QCOMPARE(server.messages().size(), 1);
        const ParsedMail mail(server.messages()[0].file);
        const auto parts = mail.leaves();
        QCOMPARE(parts[0]["content_type"].toString(), contentType);
        QCOMPARE(parts[0]["text"].toString(), text);
        // An Html mail also carries a plain-text part as the second leaf.
        if (contentType == QLatin1String("text/html")) {
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts[1]["content_type"].toString(), QStringLiteral("text/plain"));
        } else {
            QCOMPARE(parts.size(), 1);
        }
    }

    void attachment()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        QByteArray bytes(50000, Qt::Uninitialized);
        // A fixed seed keeps the attachment bytes the same in every run.
        QRandomGenerator rng(3);
        for (char& c : bytes)
            c = char(rng.bounded(256));
        const QString pdf = writeFile(QStringLiteral("Preisliste März.pdf"), bytes);
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        // The umlaut in the path needs a list in UTF-8, which the mark says.
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       "\xef\xbb\xbfN;V;a@example.org;S;" + text.toUtf8() + "; ;  " + pdf.toUtf8() + " \r\n"
                                       "N;V;b@example.org;S;" + text.toUtf8() + "; ;" + dataPath("none.pdf").toUtf8() + "\r\n"
                                       "N;V;c@example.org;S;" + text.toUtf8() + "; ;" + dataPath(QString()).toUtf8() + "\r\n");
        // Row 1's attachment path is padded with blanks, row 2 names a file that does not exist
        // and row 3 the data folder itself.
        Run run(server, list);
        run.d.UnattendedMode = true;
        run.d.startMailing();

        const auto stored = server.messages();
        QCOMPARE(stored.size(), 3);
        const auto parts = ParsedMail(stored[0].file).leaves();
        // The text part and the attachment.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[1]["filename"].toString(), QStringLiteral("Preisliste März.pdf"));
        // The attachment arrives byte for byte: its SHA-256 matches that of the written bytes.
        QCOMPARE(parts[1]["sha256"].toString(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        // A missing file or a folder is no attachment: the mail goes without.
        QCOMPARE(ParsedMail(stored[1].file).leaves().size(), 1);
        // Neither a missing file nor a folder stops the row; both mails go without an attachment.
        QCOMPARE(ParsedMail(stored[2].file).leaves().size(), 1);
        // The row keeps its attachment column as read.
        QVERIFY(listLines(list)[0].endsWith(QStringLiteral(";  ") + pdf + QStringLiteral(" ;")));
        // The byte-order mark stays at the start of the rewritten list, and the padded attachment
        // field stays as read.
        QVERIFY(testing::readBytes(list).startsWith("\xef\xbb\xbfN;V;a@example.org;"));
    }

    // Failures that end a run: nothing is written unless a mail went out
    // before, and then the markers so far are kept.
    void runEndsWithError_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("atRow");
        // A port that is not a number ends the run before the first mail.
        QTest::newRow("port abc, first row") << "port" << 1;
        QTest::newRow("no default text, first row") << "default" << 1;
        // Row 3 ends the run after rows 1 and 2 were sent, whose markers must stay.
        QTest::newRow("no default text, third row") << "default" << 3;
        QTest::newRow("unreadable attachment, second row") << "attachment" << 2;
    }

    void runEndsWithError()
    {
        QFETCH(QString, trouble);
        QFETCH(int, atRow);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        QByteArray rows;
        for (int i = 1; i <= 4; ++i) {
            // A blank attachment field by default, as in every other test.
            QByteArray file = text.toUtf8(), attachment = " ";
            if (i == atRow && trouble == QLatin1String("default"))
                file = "default";
            if (i == atRow && trouble == QLatin1String("attachment"))
                attachment = "/proc/self/mem"; // opens, but cannot be read
            rows += QStringLiteral("N%1;V;r%1@example.org;S;").arg(i).toUtf8() + file + "; ;" + attachment + "\r\n";
        }
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.d.UnattendedMode = true;
        // A default file that does not exist, so a row naming the default cannot be composed.
        run.d.DefaultMessageFile = dataPath(QStringLiteral("never-created.txt"));
        if (trouble == QLatin1String("port"))
            run.d.fields().EditPort = QStringLiteral("abc");

        // The port error and the file errors leave startMailing as exceptions of different types.
        if (trouble == QLatin1String("port"))
            QVERIFY_THROWS_EXCEPTION(platform::ConvertError, run.d.startMailing());
        else
            QVERIFY_THROWS_EXCEPTION(platform::FileError, run.d.startMailing());
        QVERIFY(!run.d.isRunning());
        QCOMPARE(server.messages().size(), atRow - 1);
        // Rows before the failing one are marked, those from it on untouched: for atRow 3, rows 1
        // and 2 carry send times.
        QCOMPARE(markedUpTo(list, rows, atRow - 1), QString());
    }

    // Rows as they come: blank lines, short rows, 20 fields, lone CR and LF,
    // a megabyte line, binary garbage. No crash, no line lost or moved, no
    // header smuggled in.
    void hostileList()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x $Name\r\n");
        const QByteArray t = text.toUtf8();
        QByteArray garbage(3000, Qt::Uninitialized);
        QRandomGenerator rng(5);
        // Any byte but NUL.
        for (char& c : garbage)
            c = char(rng.bounded(1, 256));
        // No CRLF may remain, so the garbage stays one row of the list.
        garbage.replace("\r\n", "  ");
        // Rows by index: 0 empty, 1 blanks, 2 one field, 3 twenty fields, 4 and 5 a subject with a
        // lone CR or LF and a header behind it, 6 an address with a lone LF, 7 "N", 8 a
        // three-field row, 9 a megabyte name, 10 the garbage, 11 empty; lone CR and LF stay inside
        // their row.
        const QByteArray rows = "\r\n"
                                "   \r\n"
                                "Kurz\r\n"
                                "1;2;a1@example.org;4;" + t + ";6;7;8;9;10;11;12;13;14;15;16;17;18;19;20\r\n"
                                "N;V;a2@example.org;Hi\rBcc: spy@example.net;" + t + "; ; \r\n"
                                "N;V;a3@example.org;Hi\nX-Injected: yes;" + t + "; ; \r\n"
                                "N;V;a4@example.org\nBcc: spy@example.net;S;" + t + "; ; \r\n"
                                "N\r\nX;V;a5@example.org\r\n"
                                + QByteArray(1 << 20, 'M') + ";V;a6@example.org;S;" + t + "; ; \r\n"
                                + garbage + "\r\n"
                                "\r\n";
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        const QStringList before = listLines(list);
        Run run(server, list);
        run.d.UnattendedMode = true;
        // Up to five mail error boxes, whatever the garbage row causes.
        for (int i = 0; i < 5; ++i) // tolerate what the garbage line turns into
            run.dialogs.expectMessageContaining(MsgKind::Error, kMailError);
        run.d.startMailing();
        // Cleared instead of verified, as fewer boxes than expected are not a failure here.
        run.dialogs.clear();

        const QStringList after = listLines(list);
        QCOMPARE(after.size(), before.size());
        // The blank rows at the start and the empty last row stay exactly as written.
        for (int i : {0, 1, int(after.size()) - 1})
            QCOMPARE(after[i], before[i]);
        for (int i = 0; i < after.size(); ++i)
            QVERIFY2(after[i].startsWith(before[i].left(qMin<qsizetype>(before[i].size(), 30)).section(QLatin1Char(';'), 0, 0)),
                     qPrintable(QString::number(i)));
        QCOMPARE(parseRecipientRow(after[2]).sent, kInvalid); // "Kurz": no address
        QCOMPARE(after[3].count(QLatin1Char(';')), 7);         // 20 fields come back as seven
        QVERIFY(isTimestamp(parseRecipientRow(after[4]).sent));
        QVERIFY(isTimestamp(parseRecipientRow(after[5]).sent));
        QCOMPARE(parseRecipientRow(after[6]).sent, kInvalid); // an address with a line break
        QCOMPARE(parseRecipientRow(after[7]).sent, kInvalid); // "N"
        // The three-field row has an address, so it is sent.
        QVERIFY(isTimestamp(parseRecipientRow(after[8]).sent));
        QVERIFY(isTimestamp(parseRecipientRow(after[9]).sent));
        QVERIFY(after[9].startsWith(QString(1 << 20, QLatin1Char('M'))));

        for (const testing::StoredMail& m : server.messages()) {
            // No recipient slipped in through a line break in a field.
            QVERIFY2(!m.rcptTos.contains(QStringLiteral("spy@example.net")), qPrintable(m.rcptTos.join(',')));
            const ParsedMail mail(m.file);
            // No header name was added through a subject or address field.
            for (const QString& name : mail.headerNames())
                QVERIFY2(name.compare(QLatin1String("Bcc"), Qt::CaseInsensitive) != 0
                             && name.compare(QLatin1String("X-Injected"), Qt::CaseInsensitive) != 0,
                         qPrintable(name));
            QCOMPARE(mail.defects(), QStringList());
        }
    }

    // The port question comes once per run, before the first mail, and only
    // for a port that is not one of mail submission's; No ends the run with
    // the field as it was. A scheduled run asks nothing.
    void portQuestionOncePerRun_data()
    {
        // "server" stands for the test server's own port.
        QTest::addColumn<QString>("port"); // "server": the test server's own port
        QTest::addColumn<bool>("unattended");
        // -1 means no port question is expected.
        QTest::addColumn<int>("answerValue"); // -1: no question
        QTest::addColumn<int>("sent");
        QTest::newRow("unusual port, Yes") << "server" << false << int(MsgResult::Yes) << 2;
        QTest::newRow("unusual port, No") << "server" << false << int(MsgResult::No) << 0;
        QTest::newRow("unusual port, scheduled") << "server" << true << -1 << 2;
        // 587, 465 and 25 are not asked about; the host below fails every row before any
        // connection, so nothing is sent.
        QTest::newRow("587") << "587" << false << -1 << 0;
        QTest::newRow("465") << "465" << false << -1 << 0;
        QTest::newRow("25") << "25" << false << -1 << 0;
    }

    void portQuestionOncePerRun()
    {
        QFETCH(QString, port);
        QFETCH(bool, unattended);
        QFETCH(int, answerValue);
        QFETCH(int, sent);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"), rowsTo({"a@example.org", "b@example.org"}, text));
        Run run(server, list);
        run.d.ConfirmUnusualPort = true;
        run.d.UnattendedMode = unattended;
        const QString field = port == QLatin1String("server") ? QString::number(server.port()) : port;
        run.d.fields().EditPort = field;
        if (port != QLatin1String("server"))
            run.d.fields().EditHost = QStringLiteral("no host/x"); // fails before any connection
        if (!unattended)
            run.expectSendQuestion(2);
        if (answerValue >= 0)
            run.dialogs
                .expectMessage(MsgKind::Confirmation,
                               QStringLiteral("Sie verwenden eine ungewöhnliche Portnummer (Standard=25). "
                                              "Ist diese Nummer korrekt?"),
                               MsgResult(answerValue))
                .caption = QStringLiteral("Port");
        // No question and nothing sent: one error box for each of the two rows.
        if (answerValue < 0 && sent == 0)
            for (int i = 0; i < 2; ++i)
                run.dialogs.expectMessageContaining(MsgKind::Error, kMailError);
        run.d.startMailing();
        run.dialogs.verify();
        QCOMPARE(server.messages().size(), sent);
        // The field keeps the port as entered, also after No.
        QCOMPARE(run.d.fields().EditPort, field);
        if (answerValue == int(MsgResult::No)) {
            QVERIFY(!run.d.lastRun().started);
            QCOMPARE(run.d.fields().PanelMessage.text, QStringLiteral("Mailing abgebrochen!"));
        }
    }

    // A hundred rows with the default text on a port that is asked about:
    // each question once, before the first mail, not once per mail.
    void hundredRowsAskEachQuestionOnce()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        QByteArray rows;
        for (int i = 1; i <= 100; ++i)
            rows += QStringLiteral("N%1;V%1;r%1@example.org;S; ; ; \r\n").arg(i).toUtf8();
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.d.ConfirmUnusualPort = true;
        run.expectSendQuestion(100);
        run.dialogs.expectMessageContaining(MsgKind::Confirmation, QStringLiteral("ungewöhnliche Portnummer"),
                                            MsgResult::Yes);
        run.expectDefaultQuestion();
        int asked = 0;
        // Keeps the number of dialogs asked at the latest pass through pending input.
        run.host.onPending = [&] { asked = int(run.dialogs.asked().size()); };
        run.d.startMailing();
        run.dialogs.verify();
        // Three at the last pass: no question came after it.
        QCOMPARE(asked, 3); // all before the first mail
        QCOMPARE(run.dialogs.asked().size(), 3);
        QCOMPARE(server.messageCount(), 100);
    }

    void startCheck_data()
    {
        QTest::addColumn<QString>("blankField");
        QTest::addColumn<bool>("unattended");
        QTest::newRow("host") << "host" << false;
        QTest::newRow("port") << "port" << false;
        QTest::newRow("user") << "user" << false;
        QTest::newRow("password") << "password" << false;
        QTest::newRow("password, unattended") << "password" << true;
    }

    void startCheck()
    {
        QFETCH(QString, blankField);
        QFETCH(bool, unattended);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString list = writeFile(QStringLiteral("list.csv"), "N;V;a@example.org;S; ; ; \r\n");
        Run run(server, list);
        run.d.UnattendedMode = unattended;
        MailWindowFields& f = run.d.fields();
        f.EditMail = QStringLiteral("left over");
        f.PanelMessage.text = QStringLiteral("old");
        // A reference to the field this row blanks out.
        QString& field = blankField == QLatin1String("host") ? f.EditHost
            : blankField == QLatin1String("port")            ? f.EditPort
            : blankField == QLatin1String("user")            ? f.EditUser
                                                             : f.MaskEdit;
        // A blank and a tab count as an empty field.
        field = QStringLiteral(" \t");
        // Unattended, a missing field ends the run without a box.
        if (!unattended)
            run.dialogs.expectMessage(MsgKind::Error, QStringLiteral("Bitte zunächst alle Accountdaten ausfüllen!"));
        run.d.startMailing();
        run.dialogs.verify();
        // The message fields and the panel were cleared before the check stopped the run.
        QCOMPARE(f.EditMail, QString()); // the message fields were emptied first
        QCOMPARE(f.PanelMessage.text, QString());
        QVERIFY(!run.d.lastRun().started);
        QCOMPARE(server.messages().size(), 0);
    }

    void missingList_data()
    {
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("choose");
        QTest::newRow("unattended") << true << int(MsgResult::Yes) << false;
        QTest::newRow("no search") << false << int(MsgResult::No) << false;
        QTest::newRow("search, cancelled") << false << int(MsgResult::Yes) << false;
        QTest::newRow("search, chosen") << false << int(MsgResult::Yes) << true;
    }

    void missingList()
    {
        QFETCH(bool, unattended);
        QFETCH(int, answer);
        QFETCH(bool, choose);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString other = writeFile(QStringLiteral("other.csv"), rowsTo({"a@example.org"}, text));
        // No list file is set.
        Run run(server, QString());
        run.d.UnattendedMode = unattended;
        if (!unattended) {
            run.dialogs.expectMessage(MsgKind::Confirmation,
                                      QStringLiteral("Keine Empfängerliste gefunden. Möchten Sie selbst danach suchen?"),
                                      MsgResult(answer));
            if (answer == int(MsgResult::Yes))
                run.dialogs.expectOpenFile(choose ? std::optional<QString>(other) : std::nullopt);
            if (choose)
                run.expectSendQuestion(1, QStringLiteral("other.csv"));
        }
        run.d.startMailing();
        run.dialogs.verify();

        if (!unattended && answer == int(MsgResult::Yes)) {
            // The file dialog is the second dialog, after the question.
            const testing::Asked& dialog = run.dialogs.asked()[1];
            // It starts in the folder of the default list with the default file name and a filter
            // for all files.
            QCOMPARE(dialog.initial, QFileInfo(defaultListPath()).absolutePath());
            QCOMPARE(dialog.fileName, QStringLiteral("sendlist.csv"));
            QCOMPARE(dialog.filter, QStringLiteral("Alle|*.*"));
        }
        if (choose) {
            QCOMPARE(server.messages().size(), 1);
            QCOMPARE(run.d.ListFile, other);
            return;
        }
        const bool answeredNo = !unattended && answer == int(MsgResult::No);
        // Answering No leaves the panel empty; unattended or after a cancelled search, the panel
        // names the missing list.
        QCOMPARE(run.d.fields().PanelMessage.text, answeredNo ? QString() : QStringLiteral(" Empfängerliste nicht gefunden!"));
        // Without a chosen file the list path falls back to the default path.
        QCOMPARE(run.d.ListFile, defaultListPath());
    }

    void sendQuestionNo()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // The empty second line counts as a recipient too, so the question names 2.
        const QByteArray rows = "N;V;a@example.org;S; ; ; \r\n\r\n";
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.dialogs.expectMessage(MsgKind::Confirmation, QStringLiteral("Mailing an 2 Empfänger aus list.csv versenden?"),
                                  MsgResult::No);
        run.d.startMailing();
        // No answers No: the list is not touched and the panel stays empty.
        QCOMPARE(testing::readBytes(list), rows);
        QCOMPARE(run.d.fields().PanelMessage.text, QString());
    }

    void englishTexts()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // Both rows have a blank message field, so the default question comes once; the second row
        // has no address.
        const QString list = writeFile(QStringLiteral("list.csv"), "N;V;a@example.org;S; ; ; \r\nX;Y; ;S; ; ; \r\n");
        Run run(server, list);
        run.d.Language = 1;
        run.dialogs.expectMessage(MsgKind::Confirmation, QStringLiteral("Send mailing to 2 recipients of list.csv ?"),
                                  MsgResult::Yes);
        run.dialogs.expectMessage(MsgKind::Confirmation, QStringLiteral("No content file specified. Use default text?"))
            .caption = QStringLiteral("Mail content");
        run.d.startMailing();
        run.dialogs.verify();
        // The English panel text as the program shows it.
        QCOMPARE(run.d.fields().PanelMessage.text, QStringLiteral("1 Mail(s) send."));
        // The English form of the address marker.
        QCOMPARE(parseRecipientRow(listLines(list)[1]).sent, QStringLiteral(" Invalid mail address!"));
    }

    // While a run lets input through, another start does nothing.
    void noSecondRunWhileActive()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"), rowsTo({"a@example.org", "b@example.org"}, text));
        Run run(server, list);
        run.d.UnattendedMode = true;
        int nested = 0;
        run.host.onPending = [&] {
            // Only the first pass tries to start again, so the nested calls cannot recurse.
            if (nested++ == 0) {
                run.d.startMailing();
                run.d.RunMailing();
            }
        };
        run.d.startMailing();
        QCOMPARE(server.messages().size(), 2);
        // Two passes for two rows: the nested calls started no rows of their own.
        QCOMPARE(run.host.pending, 2);
        QCOMPARE(run.d.lastRun().sent, 2);
    }

    // Each accepted mail is on disk (list and journal) before the next one
    // goes out, so a kill at any moment loses at most the mail in flight.
    void markersReachTheDiskAsMailsGoOut()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       rowsTo({"a@example.org", "b@example.org", "c@example.org", "d@example.org"}, text));
        Run run(server, list);
        run.d.UnattendedMode = true;
        QList<int> seen; // accepted by the server, marked on disk
        run.host.onPending = [&] {
            // Two values per pass: mails the server accepted and rows marked on disk.
            seen << int(server.messages().size()) << markedOnDisk(list);
        };
        run.d.startMailing();
        // At the pass for row k both values are k - 1: each accepted mail is on disk before the
        // next row starts.
        QCOMPARE(seen, (QList<int>{0, 0, 1, 1, 2, 2, 3, 3}));
        QCOMPARE(run.d.lastRun().sent, 4);
        // A finished run removes its journal.
        QVERIFY(!QFile::exists(journalPath(list))); // the run finished: no journal left
    }

    // A run that did not finish (here stopped after row 3) is found by the
    // next run, which asks whether to send only what it had not sent.
    void resumeAfterUnfinishedRun_data()
    {
        QTest::addColumn<int>("language");
        // Stored as int and cast back below.
        QTest::addColumn<int>("answerValue"); // a MsgResult
        QTest::addColumn<int>("sentAgain");
        QTest::newRow("German, Yes: the rest") << 0 << int(MsgResult::Yes) << 3;
        QTest::newRow("English, Yes: the rest") << 1 << int(MsgResult::Yes) << 3;
        QTest::newRow("German, No: the whole list") << 0 << int(MsgResult::No) << 6;
        QTest::newRow("German, Cancel: nothing") << 0 << int(MsgResult::Cancel) << 0;
    }

    void resumeAfterUnfinishedRun()
    {
        QFETCH(int, language);
        QFETCH(int, answerValue);
        QFETCH(int, sentAgain);
        const auto answer = MsgResult(answerValue);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       rowsTo({"a@x.org", "b@x.org", "c@x.org", "d@x.org", "e@x.org", "f@x.org"}, text));
        {
            // A first run, stopped at row 3, leaves a journal behind.
            Run first(server, list);
            first.d.UnattendedMode = true;
            first.host.onPending = [&] {
                if (first.d.fields().Edit1 == QLatin1String("3"))
                    first.d.requestStop();
            };
            first.d.startMailing();
            QCOMPARE(first.d.lastRun().sent, 3);
        }
        // The journal marks the list as having an unfinished run.
        QVERIFY(hasInterruptedRun(list));

        Run run(server, list);
        run.d.Language = language;
        // The question names when that run started.
        const QString started = platform::datefmt::formatDateTime(
            readJournal(journalPath(list)).header.started.toLocalTime(),
            platform::datefmt::localeForLanguage(language));
        // The start time comes from the journal header, shown in the local time zone and the
        // language's format; Yes sends only the rows not yet sent, No the whole list, Cancel
        // nothing.
        const QString question = language == 0
            ? QStringLiteral("Das letzte Mailing aus list.csv (gestartet %1) wurde nicht beendet "
                             "(3 Mail(s) versendet).\n\n"
                             "Ja: nur die Zeilen senden, die dabei noch nicht versendet wurden.\n"
                             "Nein: die ganze Liste senden.")
                  .arg(started)
            : QStringLiteral("The last mailing of list.csv (started %1) did not finish (3 mail(s) sent).\n\n"
                             "Yes: send only the rows it has not sent.\nNo: send the whole list.")
                  .arg(started);
        // The question offers Yes, No and Cancel.
        run.dialogs.expectMessage(MsgKind::Confirmation, question, answer).buttons = platform::MsgButtons::YesNoCancel;
        // The send question still counts all six rows, even when only three are sent.
        if (answer != MsgResult::Cancel)
            run.dialogs.expectMessage(MsgKind::Confirmation,
                                      language == 0 ? QStringLiteral("Mailing an 6 Empfänger aus list.csv versenden?")
                                                    : QStringLiteral("Send mailing to 6 recipients of list.csv ?"),
                                      MsgResult::Yes);
        run.d.startMailing();
        run.dialogs.verify();

        const QHash<QString, int> counts = server.mailsPerRecipient();
        QCOMPARE(server.messages().size(), 3 + sentAgain);
        // Row 1 gets a second mail only when the whole list is sent again.
        QCOMPARE(counts.value(QStringLiteral("a@x.org")), sentAgain == 6 ? 2 : 1);
        QCOMPARE(counts.value(QStringLiteral("f@x.org")), sentAgain == 0 ? 0 : 1);
        // Yes skips the three rows the first run sent.
        QCOMPARE(run.d.lastRun().skipped, answer == MsgResult::Yes ? 3 : 0);
        int marked = 0; // send times of the first run (German) and of this one
        for (const QString& line : listLines(list)) {
            const QString marker = parseRecipientRow(line).sent;
            // The first run wrote German markers, this one writes in its own language, so either
            // format counts.
            marked += isTimestamp(marker)
                || platform::datefmt::parseDateTime(marker, platform::datefmt::localeForLanguage(language)).has_value();
        }
        QCOMPARE(marked, sentAgain == 0 ? 3 : 6);
        // Cancel keeps the question for the next start.
        QCOMPARE(hasInterruptedRun(list), answer == MsgResult::Cancel);
    }

    // A temporary failure is tried again after the pauses of the program
    // settings, up to their limit; a permanent one fails at once.
    void temporaryFailuresAreRetried_data()
    {
        QTest::addColumn<QString>("trouble");
        // How many first answers for the address fail.
        QTest::addColumn<int>("times");     // the server's first answers that fail
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("connections");
        // A limit of three retries and pauses of 50 and 100 ms, so these rows take little time.
        const QByteArray quick = "RetryLimit=3\nRetryPauses=0.05,0.1\n";
        // Two deferrals, then success: each try opens a new connection, three in all.
        QTest::newRow("451 twice: sent on the third try") << "451" << 2 << quick << true << 3;
        // Nine deferrals against a limit of 3: one try and three retries, four connections, then
        // failure.
        QTest::newRow("451 beyond the limit: fails") << "451" << 9 << quick << false << 4;
        QTest::newRow("dropped connection: sent on the second try") << "drop" << 1 << quick << true << 2;
        // A limit of 0 allows no retry.
        QTest::newRow("no retries set: fails at once") << "451" << 1 << QByteArray("RetryLimit=0\n") << false << 1;
        // A permanent refusal fails at once despite a 30-second pause setting.
        QTest::newRow("550: fails at once") << "550" << 1 << QByteArray("RetryPauses=30\n") << false << 1;
    }

    void temporaryFailuresAreRetried()
    {
        QFETCH(QString, trouble);
        QFETCH(int, times);
        QFETCH(QByteArray, settings);
        QFETCH(bool, sent);
        QFETCH(int, connections);
        const QString to = QStringLiteral("busy@example.org");
        SmtpServerOptions options;
        if (trouble == QLatin1String("451"))
            options.defer[to] = times;
        else if (trouble == QLatin1String("drop"))
            options.drop[to] = times;
        else
            options.reject = {to};
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        configureMail(settings);
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"), rowsTo({to.toUtf8()}, text));
        Run run(server, list);
        run.d.UnattendedMode = true;
        if (!sent)
            run.dialogs.expectMessageContaining(MsgKind::Error, kMailError);
        QElapsedTimer clock;
        clock.start();
        run.d.startMailing();
        run.dialogs.verify();

        QCOMPARE(server.messages().size(), sent ? 1 : 0);
        QCOMPARE(server.connectionCount(), connections);
        // A refused address says so; a deferral that lasted names the server's reply.
        const QString marker = parseRecipientRow(listLines(list)[0]).sent;
        // A lasting deferral marks the row with the server's reply, a permanent refusal with the
        // address marker.
        const QString failedMarker = trouble == QLatin1String("550")
            ? kInvalid
            : QStringLiteral(" Vom Mailserver abgelehnt: 451 4.7.1 Greylisted, try again later");
        QVERIFY2(sent ? isTimestamp(marker) : marker == failedMarker, qPrintable(marker));
        const int waits = int(run.host.statuses.filter(kRetryWaitingGerman).size());
        // One waiting status per retry, so one less than the connections.
        QCOMPARE(waits, connections - 1);
        // Far below the 30-second pause, so no pause was taken.
        if (trouble == QLatin1String("550"))
            QVERIFY2(clock.elapsed() < 10000, "a permanent failure must not wait for the retry pause");
        // After the retries, the error box names the server's 451 reply.
        if (!sent && trouble == QLatin1String("451") && connections > 1)
            QVERIFY2(run.dialogs.asked().constLast().text.contains(QLatin1String("451")),
                     qPrintable(run.dialogs.asked().constLast().text));
    }

    // The stop request ends a retry pause at once; the row was not sent and
    // stays as it was, and the next run can send it with the rest.
    void stopEndsTheRetryWait()
    {
        SmtpServerOptions options;
        options.defer[QStringLiteral("busy@example.org")] = 1;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // A pause long enough that only the stop can end it within the time checked below.
        configureMail("RetryPauses=60\n");
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QByteArray rows = rowsTo({"a@example.org", "busy@example.org", "b@example.org"}, text);
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.d.UnattendedMode = true;
        // Stops as soon as the panel shows the retry wait.
        run.host.onPending = [&] {
            if (run.d.fields().PanelMessage.text.startsWith(kRetryWaitingGerman))
                run.d.requestStop();
        };
        QElapsedTimer clock;
        clock.start();
        run.d.startMailing();
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(run.d.lastRun().stopped);
        // Only row 1 went out; the deferred row was not sent and row 3 never started.
        QCOMPARE(server.messages().size(), 1);
        QCOMPARE(markedUpTo(list, rows, 1), QString());
        // The stopped run keeps its journal for the next start.
        QVERIFY(hasInterruptedRun(list));
    }

    // A mail whose connection dropped after its final dot may have arrived:
    // its row is marked uncertain and journaled as such, not tried again
    // (whatever the retry setting), and a resumed run leaves it out unless
    // the operator (or --resend-uncertain) says to send it.
    void uncertainRowIsNotSentAgainUnasked_data()
    {
        QTest::addColumn<QString>("how");
        // How many more mails the second run sends to the second row.
        QTest::addColumn<int>("bAgain"); // mails to b@ by the second run
        QTest::newRow("resumed") << "resume" << 0;
        QTest::newRow("resumed, resend uncertain") << "resend" << 1;
        QTest::newRow("window: Yes, then No") << "askNo" << 0;
        QTest::newRow("window: Yes, then Yes") << "askYes" << 1;
    }

    void uncertainRowIsNotSentAgainUnasked()
    {
        QFETCH(QString, how);
        QFETCH(int, bAgain);
        SmtpServerOptions options;
        // The connection drops after the mail's final dot, once, for the second row.
        options.dropAfterDot[QStringLiteral("b@x.org")] = 1;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // Retries are allowed, yet the uncertain row must not be retried.
        configureMail("RetryLimit=3\nRetryPauses=0.05\n");
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"), rowsTo({"a@x.org", "b@x.org", "c@x.org"}, text));
        {
            Run first(server, list);
            first.d.UnattendedMode = true;
            // One mail error box, for the uncertain row.
            first.dialogs.expectMessageContaining(MsgKind::Error, kMailError);
            first.d.startMailing();
            first.dialogs.verify();
            QCOMPARE(first.d.lastRun().sent, 2);
            QCOMPARE(first.d.lastRun().uncertain, 1);
            QCOMPARE(first.d.lastRun().failed, 0);
            QVERIFY2(first.d.fields().PanelMessage.text.contains(QStringLiteral("Bei 1 Mail(s) ist die Zustellung unsicher")),
                     qPrintable(first.d.fields().PanelMessage.text));
            // The observer hears the uncertain result too.
            QCOMPARE(first.host.rows[1].result, RowResult::Uncertain);
        }
        QCOMPARE(server.mailsPerRecipient().value(QStringLiteral("b@x.org")), 1); // no retry
        // The second connection serves row 3 after the drop.
        QCOMPARE(server.connectionCount(), 2);
        const QString marker = parseRecipientRow(listLines(list)[1]).sent;
        QVERIFY2(marker.startsWith(QStringLiteral(" Zustellung unsicher: Verbindung zu 127.0.0.1 nach dem Absenden "
                                                  "verloren, ")),
                 qPrintable(marker));
        // The marker ends with the time of the lost connection.
        QVERIFY(isTimestamp(marker.section(QStringLiteral("verloren, "), 1)));
        const QList<JournalEntry> entries = readJournal(journalPath(list)).entries;
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[1].line == 1 && entries[1].result == RowResult::Uncertain);
        QVERIFY(hasInterruptedRun(list)); // the journal stays for the question

        Run run(server, list);
        if (how == QLatin1String("resume") || how == QLatin1String("resend")) {
            run.d.UnattendedMode = true;
            // Resume without a question, as for a scheduled run; ResendUncertain decides about the
            // uncertain row.
            run.d.Resume = ResumeChoice::Resume;
            run.d.ResendUncertain = how == QLatin1String("resend");
        } else {
            // The resume question names the uncertain row; Yes resumes.
            run.dialogs.expectMessageContaining(
                MsgKind::Confirmation,
                QStringLiteral("(2 Mail(s) versendet).\nBei 1 Zeile(n) ist die Zustellung unsicher"), MsgResult::Yes);
            // A second question asks whether to send the uncertain rows as well.
            run.dialogs.expectMessageContaining(MsgKind::Confirmation,
                                                QStringLiteral("Bei 1 Zeile(n) ist unsicher, ob die Mail angekommen "
                                                               "ist"),
                                                how == QLatin1String("askYes") ? MsgResult::Yes : MsgResult::No);
            run.expectSendQuestion(3);
        }
        run.d.startMailing();
        run.dialogs.verify();
        const QHash<QString, int> counts = server.mailsPerRecipient();
        QCOMPARE(counts.value(QStringLiteral("a@x.org")), 1);
        QCOMPARE(counts.value(QStringLiteral("b@x.org")), 1 + bAgain);
        QCOMPARE(counts.value(QStringLiteral("c@x.org")), 1);
        // Rows 1 and 3 are always skipped, the uncertain row unless it is sent again.
        QCOMPARE(run.d.lastRun().skipped, 3 - bAgain);
        // Left out, it keeps its marker; the resumed run went through, and
        // the next run sends the list as any run does.
        QCOMPARE(isTimestamp(parseRecipientRow(listLines(list)[1]).sent), bAgain == 1);
        QVERIFY(!hasInterruptedRun(list));
    }

    // Another holder of the list (a run, the builder or the editor, of any
    // process) keeps a run from starting: a box names it, nothing is sent
    // and nothing written.
    void listHeldElsewhereIsNotSent()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QByteArray rows = rowsTo({"a@x.org", "b@x.org"}, text);
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        // This process itself holds the list.
        const ListLock holder(list);
        QVERIFY(holder.held());
        // The box is checked in both languages.
        for (int language : {0, 1}) {
            Run run(server, list);
            run.d.Language = language;
            run.dialogs.expectMessageContaining(MsgKind::Error, language == 0
                                                                    ? QStringLiteral(" wird gerade von ")
                                                                    : QStringLiteral(" is in use by "));
            run.d.startMailing();
            run.dialogs.verify();
            const QString box = run.dialogs.asked().constLast().text;
            // The box names the list file, the holder's process id and the machine.
            QVERIFY2(box.contains(QStringLiteral("list.csv")) && box.contains(QString::number(::getpid()))
                         && box.contains(QSysInfo::machineHostName()),
                     qPrintable(box));
            QVERIFY(run.d.lastRun().listInUse);
            QCOMPARE(run.d.lastRun().holder.pid, qint64(::getpid()));
            QVERIFY(!run.d.lastRun().started);
        }
        // No run sent anything, wrote anything or left a journal.
        QCOMPARE(server.messageCount(), 0);
        QCOMPARE(testing::readBytes(list), rows);
        QVERIFY(!QFile::exists(journalPath(list)));
    }

    // A list that another program rewrote during the run is not written
    // over: the run says so and keeps its journal, whose rows the next run
    // finds again.
    void listChangedDuringTheRunIsNotOverwritten()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QByteArray rows = rowsTo({"a@x.org", "b@x.org", "c@x.org"}, text);
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        // Their version adds a fourth row after the run's three.
        const QByteArray theirs = rows + rowsTo({"d@x.org"}, text);
        Run run(server, list);
        run.d.UnattendedMode = true;
        run.host.onPending = [&] {
            // The list is rewritten at the pass for row 2.
            if (run.d.fields().Edit1 == QLatin1String("2"))
                testing::writeBytes(list, theirs);
        };
        run.dialogs.expectMessageContaining(MsgKind::Error,
                                            QStringLiteral("Die Liste list.csv wurde während des Mailings von einem "
                                                           "anderen Programm geändert."));
        run.d.startMailing();
        run.dialogs.verify();
        QVERIFY(run.d.lastRun().listReplaced);
        // The run still sends all three of its rows; only writing the list back is skipped.
        QCOMPARE(server.messageCount(), 3);
        QCOMPARE(testing::readBytes(list), theirs);
        // Their list still holds the three rows: the next run knows them as sent.
        RecipientList read = readRecipientList(list);
        // Recovering against their list finds the journal's three rows, counted from 0, and notes
        // that the list changed.
        const InterruptedRun found = recoverJournal(list, read);
        QCOMPARE(found.sentLines(), (QSet<int>{0, 1, 2}));
        QVERIFY(found.listChanged);
    }

    // A journal entry that cannot be written stops the run before the next
    // mail, and the error names the recipient whose mail went out
    // unrecorded; the list keeps what was done.
    void journalWriteFailureStopsTheRun()
    {
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QByteArray rows = rowsTo({"a@x.org", "b@x.org", "c@x.org", "d@x.org"}, text);
        const QString list = writeFile(QStringLiteral("list.csv"), rows);
        Run run(server, list);
        run.d.UnattendedMode = true;
        // The first journal append succeeds and the second fails.
        platform::setAppendFailureForTests(1); // a's entry is written, b's is not
        QString error;
        try {
            run.d.startMailing();
        } catch (const platform::AppError& e) {
            error = e.message();
        }
        // Reset before the checks, so a failing check cannot leave the failure armed for later
        // tests.
        platform::setAppendFailureForTests(-1);
        QVERIFY2(error.contains(QStringLiteral("Die Mail an b@x.org (versendet) ist dort nicht vermerkt")),
                 qPrintable(error));
        // The error carries the system's text for a full disk.
        QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
        // Row 2's mail went out before its entry failed; row 3 was never sent.
        QCOMPARE(server.messageCount(), 2);
        // Rows 1 and 2 carry send times in the list.
        QCOMPARE(markedUpTo(list, rows, 2), QString());
        QVERIFY(!run.d.isRunning());
    }

    // A limit of mails per minute spaces the sends evenly and shows the
    // expected end; without one nothing waits and no end is shown.
    void throttling_data()
    {
        QTest::addColumn<int>("perMinute");
        QTest::newRow("600 per minute") << 600;
        QTest::newRow("no limit") << 0;
    }

    void throttling()
    {
        QFETCH(int, perMinute);
        SmtpTestServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        configureMail("MaxPerMinute=" + QByteArray::number(perMinute) + "\n");
        const QString text = letter(QStringLiteral("t.txt"), "x\r\n");
        const QString list = writeFile(QStringLiteral("list.csv"),
                                       rowsTo({"a@x.org", "b@x.org", "c@x.org", "d@x.org"}, text));
        Run run(server, list);
        run.d.UnattendedMode = true;
        QStringList progressTexts;
        // The progress text at every pass through pending input.
        run.host.onPending = [&] { progressTexts << run.d.fields().ProgressBar1.text; };
        QElapsedTimer clock;
        clock.start();
        run.d.startMailing();
        const qint64 ms = clock.elapsed();
        QCOMPARE(server.messages().size(), 4);
        QCOMPARE(run.d.fields().ProgressBar1.text, QString()); // gone after the run
        if (perMinute == 0) {
            // Without a limit every pass shows an empty progress text.
            QCOMPARE(progressTexts, QStringList(4, QString()));
            QVERIFY(run.host.statuses.filter(QStringLiteral("Voraussichtliches Ende")).isEmpty());
            return;
        }
        // 600 per minute is one mail per 100 ms, so four mails need three gaps, at least 300 ms.
        QVERIFY2(ms >= 300, qPrintable(QString::number(ms))); // three gaps of 100 ms at least
        // The waits between mails also let input through, so there are more passes than rows.
        QVERIFY(progressTexts.size() > 4); // the waits let input through too
        const QRegularExpression end(QStringLiteral("^Voraussichtliches Ende: \\d\\d:\\d\\d:\\d\\d$"));
        for (const QString& t : progressTexts)
            QVERIFY2(end.match(t).hasMatch(), qPrintable(t));
        // The start status carries the first expected end.
        QVERIFY(run.host.statuses.contains(QStringLiteral("Mailing gestartet. Bitte warten... ") + progressTexts[0]));
    }

    void defaultMessageText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QByteArray>("expected");
        // The expected bytes are compared exactly, encoding and CRLF line ends included.
        QTest::newRow("German, create") << 0 << true
            << QByteArray("Sehr geehrte(r) Frau/Herr $PreName $Name,\r\n\r\n"
                          "vielen Dank, dass Sie sich f\xfcr unser Produkt entschieden haben.\r\n"
                          "Anbei erhalten Sie Ihre Unterlagen. Bitte bewahren Sie diese sicher auf.\r\n"
                          "F\xfcr weiter Fragen stehen wir Ihnen gern zur Verf\xfcgung.\r\n\r\n"
                          "Mit freundlichen Gr\xfcssen\r\n");
        QTest::newRow("English, create") << 1 << true
            << QByteArray("Dear Mrs./Mr. $Prename $Name,\r\n\r\nThank you for registering our product.\r\n"
                          "Enclosed please find your registration key.\r\n"
                          "Feel free to contact us for further information.\r\n\r\nSincerely\r\n");
        QTest::newRow("German, no") << 0 << false << QByteArray();
    }

    void defaultMessageText()
    {
        QFETCH(int, language);
        QFETCH(bool, create);
        QFETCH(QByteArray, expected);
        ScriptedDialogs dialogs;
        MailDispatcher d;
        d.Language = language;
        // A fresh folder with the default file's usual name, so the file does not exist yet.
        d.DefaultMessageFile = dataPath(QStringLiteral("new/") + QFileInfo(defaultMessageFilePath(language)).fileName());
        dialogs.expectMessage(MsgKind::Confirmation,
                              language == 0 ? QStringLiteral("defaultmail.txt nicht gefunden. Neuen Standardtext erstellen?")
                                            : QStringLiteral("defaultmail.txt not found. Create new default message?"),
                              create ? MsgResult::Yes : MsgResult::No);
        d.OpenDefaultMessageText();
        dialogs.verify();
        if (!create) {
            QVERIFY(!QFile::exists(d.DefaultMessageFile));
            QVERIFY(d.fields().Memo2.isEmpty());
            QCOMPARE(d.CurrentMessageFile, QString());
            return;
        }
        QCOMPARE(testing::readBytes(d.DefaultMessageFile), expected);
        // Both default texts have seven lines, two of them empty.
        QCOMPARE(d.fields().Memo2.size(), 7);
        QCOMPARE(d.CurrentMessageFile, d.DefaultMessageFile);

        // Now it exists: loaded without a question.
        d.clearMessageFields();
        // The file now exists, so it is loaded without a question.
        d.OpenDefaultMessageText();
        QCOMPARE(d.fields().Memo2.size(), 7);
        QCOMPARE(d.CurrentMessageFile, d.DefaultMessageFile);
    }

};

KTX_TEST_MAIN(TestMailDispatcher)
} // namespace tst_mail_dispatcher

#include "tst_mail_dispatcher.moc"
