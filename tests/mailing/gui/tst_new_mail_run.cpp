// Mailing runs and the test mail from the real mail window, against the
// local SMTP server.
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/status_panel.h"
#include "mailing/mail_journal.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"

#include "gui/gui_test_main.h"
#include "gui/mail_window_fixtures.h"
#include "parsed_mail.h"
#include "scripted_dialogs.h"
#include "smtp_test_server.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <numeric>

namespace tst_new_mail_run {

using platform::MsgKind;
using platform::MsgResult;
using testing::ParsedMail;
using testing::ScriptedDialogs;
using testing::SmtpTestServer;

namespace {

// Asked before sending whenever the port is not 25, which holds for the test server's port;
// expectPortQuestions() answers it with Yes.
const QString kPortQuestion = QStringLiteral(
    "Sie verwenden eine ungewöhnliche Portnummer (Standard=25). Ist diese Nummer korrekt?");

// Lives under the isolated home; init() removes it and its journal before every test.
QString listPath()
{
    return testing::isolatedHome().root() + QStringLiteral("/lists/list.csv");
}

} // namespace

// One SMTP server serves the whole test case, so the stored messages pile up across tests and each
// test counts from its own "before".
class TestNewMailRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void testMailWithEmptySubjectAndMessage();
    void testMailWithAttachment();
    void testMailWithoutRecipient();
    void badPortEndsTheCommand_data();
    void badPortEndsTheCommand();
    void missingAccountData();
    void runLocksTheWindowAndShowsItsProgress();
    void stopDuringALongRunStopsAfterTheCurrentRow();
    void interruptedRunIsResumedWithItsExpectedEnd();

private:
    void showWithAccount(const QString& port);
    void expectPortQuestions(int count);

    std::unique_ptr<SmtpTestServer> m_server;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<mailing::TFormNewMail> m_form;
};

void TestNewMailRun::initTestCase()
{
    m_server = std::make_unique<SmtpTestServer>();
    QVERIFY2(m_server->isReady(), qPrintable(m_server->error()));
}

void TestNewMailRun::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<mailing::TFormNewMail>();
    // An old list or journal would bring up the resume question in the next test.
    QFile::remove(listPath());
    QFile::remove(mailing::journalPath(listPath()));
}

void TestNewMailRun::cleanup()
{
    m_form->close();
    m_form.reset();
    m_dialogs.reset();
    // interruptedRunIsResumedWithItsExpectedEnd sets this variable; unsetting it keeps its
    // throttle out of later tests.
    qunsetenv("KTXCLIENT_CONFIG");
}

// The window shown as the operator finds it: account stored, German.
void TestNewMailRun::showWithAccount(const QString& port)
{
    // Host, user, password and port are stored before the window is shown; ListFile is set after
    // showing.
    mailing::MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.user = QStringLiteral("buero@example.com");
    s.password = QStringLiteral("geheim");
    s.port = port;
    testing::storeMailSettings(s);
    m_form->show();
    m_form->ListFile = listPath();
}

void TestNewMailRun::expectPortQuestions(int count)
{
    for (int i = 0; i < count; ++i)
        m_dialogs->expectMessage(MsgKind::Confirmation, kPortQuestion, MsgResult::Yes);
}

void TestNewMailRun::testMailWithEmptySubjectAndMessage()
{
    showWithAccount(QString::number(m_server->port()));
    const int before = m_server->messages().size();
    // The blanks around the address must be trimmed before sending.
    m_form->EditMail->setText(QStringLiteral(" kunde@example.com "));
    m_form->EditSubject->setText(QStringLiteral("   "));

    // The test mail first asks about an attachment, then about the unusual port.
    m_dialogs->expectMessage(MsgKind::Confirmation, QStringLiteral("Möchten Sie eine Datei anhängen?"),
                             MsgResult::No);
    expectPortQuestions(1);
    m_form->ToolButton8->click();
    m_dialogs->verify();

    // An empty or blank subject and an empty message are replaced by the defaults before the mail
    // goes out, and the defaults stay in the fields.
    QCOMPARE(m_form->EditSubject->text(), QStringLiteral("Testmail"));
    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("Testmail Text"));
    // With no count before it, the panel starts with a blank.
    QCOMPARE(m_form->PanelMessage->text(), QStringLiteral(" Mail(s) versendet."));
    QVERIFY(m_form->ImageConnect->isVisible());
    QVERIFY(!m_form->ImageDisconnect->isVisible());

    const QList<testing::StoredMail> mails = m_server->messages();
    QCOMPARE(mails.size(), before + 1);
    QCOMPARE(mails.last().rcptTos, QStringList{QStringLiteral("kunde@example.com")});
    const ParsedMail mail(mails.last().file);
    QCOMPARE(mail.header(QStringLiteral("Subject")), QStringLiteral("Testmail"));
    // The sender is the stored account user.
    QCOMPARE(mail.header(QStringLiteral("From")), QStringLiteral("buero@example.com"));
    QCOMPARE(mail.leaves().first().value(QStringLiteral("text")).toString().trimmed(),
             QStringLiteral("Testmail Text"));
}

void TestNewMailRun::testMailWithAttachment()
{
    showWithAccount(QString::number(m_server->port()));
    const QString file = testing::isolatedHome().root() + QStringLiteral("/lists/Preisliste 2024.pdf");
    // Binary content with zero bytes, held by the explicit length of 20.
    testing::writeBytes(file, QByteArray("%PDF-1.4\n\0\x01\x02 binary", 20));
    m_form->EditMail->setText(QStringLiteral("kunde@example.com"));
    m_form->EditSubject->setText(QStringLiteral("Ihre Preisliste"));
    m_form->Memo2->setPlainText(QStringLiteral("Anbei die Liste."));

    m_dialogs->expectMessage(MsgKind::Confirmation, QStringLiteral("Möchten Sie eine Datei anhängen?"),
                             MsgResult::Yes);
    m_dialogs->expectOpenFile(file);
    expectPortQuestions(1);
    m_form->ToolButton8->click();
    m_dialogs->verify();

    // The second dialog asked is the file dialog; it starts in the mail list folder and offers
    // every file.
    QCOMPARE(m_dialogs->asked().at(1).initial, m_form->mailListFolder);
    QCOMPARE(m_dialogs->asked().at(1).filter, QStringLiteral("Alle|*.*"));
    QCOMPARE(m_form->EditPatch->text(), file);
    QCOMPARE(m_form->EditSubject->text(), QStringLiteral("Ihre Preisliste"));
    const ParsedMail mail(m_server->messages().last().file);
    const QList<QJsonObject> parts = mail.leaves();
    // Two leaves: the message text and the attachment, whose file name keeps its blank and whose
    // size matches the 20 bytes written.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0).value(QStringLiteral("text")).toString().trimmed(), QStringLiteral("Anbei die Liste."));
    QCOMPARE(parts.at(1).value(QStringLiteral("filename")).toString(), QStringLiteral("Preisliste 2024.pdf"));
    QCOMPARE(parts.at(1).value(QStringLiteral("size")).toInt(), 20);
}

void TestNewMailRun::testMailWithoutRecipient()
{
    showWithAccount(QStringLiteral("25"));
    m_form->EditMail->setText(QStringLiteral("  "));
    m_dialogs->expectMessage(MsgKind::Warning, QStringLiteral("Bitte eine Empfängeradresse angeben!"));
    m_form->ToolButton8->click();
    m_dialogs->verify();
    // An empty subject shows that the missing recipient stopped the command before the defaults
    // were filled in.
    QVERIFY(m_form->EditSubject->text().isEmpty()); // stopped before the defaults
}

// Runs the same bad-port case for the list run (ToolButton3) and for the test mail (ToolButton8).
void TestNewMailRun::badPortEndsTheCommand_data()
{
    QTest::addColumn<bool>("testMail");
    QTest::newRow("run") << false;
    QTest::newRow("test mail") << true;
}

void TestNewMailRun::badPortEndsTheCommand()
{
    QFETCH(bool, testMail);
    showWithAccount(QStringLiteral("abc"));
    testing::writeRecipientList(listPath(), 2);
    // The list's bytes are kept to prove the failed command left the file untouched.
    const QByteArray listBefore = testing::readBytes(listPath());
    const int before = m_server->messages().size();

    if (testMail) {
        m_form->EditMail->setText(QStringLiteral("kunde@example.com"));
        m_dialogs->expectMessage(MsgKind::Confirmation, QStringLiteral("Möchten Sie eine Datei anhängen?"),
                                 MsgResult::No);
    } else {
        // A run first asks to send to the list's recipients; only after that is the port read.
        m_dialogs->expectMessage(MsgKind::Confirmation,
                                 QStringLiteral("Mailing an 2 Empfänger aus list.csv versenden?"), MsgResult::Yes);
    }
    // The port text is read as an integer, and the error ends the command.
    m_dialogs->expectMessage(MsgKind::Error, QStringLiteral("'abc' is not a valid integer value"));
    (testMail ? m_form->ToolButton8 : m_form->ToolButton3)->click();
    m_dialogs->verify();

    QCOMPARE(m_server->messages().size(), before);
    QCOMPARE(testing::readBytes(listPath()), listBefore);
    QVERIFY(!m_form->isRunActive());
    // Nothing is left locked: no run is active and Start is enabled again.
    QVERIFY(m_form->ToolButton3->isEnabled());

    // Usable afterwards: with the port put right the same command goes through.
    m_form->EditPort->setText(QString::number(m_server->port()));
    if (testMail) {
        m_dialogs->expectMessage(MsgKind::Confirmation, QStringLiteral("Möchten Sie eine Datei anhängen?"),
                                 MsgResult::No);
        expectPortQuestions(1);
    } else {
        m_dialogs->expectMessage(MsgKind::Confirmation,
                                 QStringLiteral("Mailing an 2 Empfänger aus list.csv versenden?"), MsgResult::Yes);
        // The port question comes once per run, not once per row: two rows give one question and
        // two mails.
        expectPortQuestions(1); // once for the run
    }
    (testMail ? m_form->ToolButton8 : m_form->ToolButton3)->click();
    m_dialogs->verify();
    QCOMPARE(m_server->messages().size(), before + (testMail ? 1 : 2));
}

void TestNewMailRun::missingAccountData()
{
    showWithAccount(QString::number(m_server->port()));
    // One cleared account field is enough for the error, and Start stays enabled.
    m_form->MaskEdit->clear();
    m_dialogs->expectMessage(MsgKind::Error, QStringLiteral("Bitte zunächst alle Accountdaten ausfüllen!"));
    m_form->ToolButton3->click();
    m_dialogs->verify();
    QVERIFY(m_form->ToolButton3->isEnabled());
}

void TestNewMailRun::runLocksTheWindowAndShowsItsProgress()
{
    showWithAccount(QString::number(m_server->port()));
    testing::writeRecipientList(listPath(), 3);
    // Turned off so the run asks only its one confirmation.
    m_form->Dispatcher.ConfirmUnusualPort = false;
    // The run must report active once and inactive once.
    QSignalSpy active(m_form.get(), &mailing::TFormNewMail::RunActiveChanged);
    QList<int> progress;
    QStringList seenDuringRun;
    connect(m_form->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        progress << value;
        // The checks run once, while the second row's progress is shown and the run is still under
        // way.
        if (value != 2)
            return;
        // What the operator sees in the middle of the run.
        seenDuringRun << m_form->EditMail->text() << m_form->PanelMessage->text()
                      << m_form->PanelMessage->note();
        QVERIFY(m_form->isRunActive());
        // Every command that could start a second send or change the form is disabled; only Stop
        // (ToolButton4) stays enabled and the message is read-only.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_form->ToolButton3, m_form->ToolButton8, m_form->ToolButton11, m_form->ToolButton2,
                 m_form->ToolButton14, m_form->ToolButton19, m_form->CheckBox1})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(m_form->ToolButton4->isEnabled());
        QVERIFY(m_form->Memo2->isReadOnly());
        QCOMPARE(m_form->ShowModal(), -1); // no second showing while the run is active
        // Ignored while running: no dialog is expected for it and the list ends with only its
        // three rows sent.
        m_form->ToolButton8->click();      // nor a test mail
    });

    m_dialogs->expectMessage(MsgKind::Confirmation,
                             QStringLiteral("Mailing an 3 Empfänger aus list.csv versenden?"), MsgResult::Yes);
    m_form->ToolButton3->click();
    m_dialogs->verify();

    QCOMPARE(active.size(), 2);
    QCOMPARE(active.at(0).first().toBool(), true);
    QCOMPARE(active.at(1).first().toBool(), false);
    QCOMPARE(seenDuringRun.at(0), QStringLiteral("r1@example.com")); // row 1 still shown
    QCOMPARE(seenDuringRun.at(1), QStringLiteral("Mailing gestartet. Bitte warten..."));
    // The panel's note during the run must not be empty.
    QVERIFY(!seenDuringRun.at(2).isEmpty());
    QVERIFY(progress.contains(3));
    QCOMPARE(m_form->ProgressBar1->maximum(), 3);
    QCOMPARE(m_form->PanelMessage->text(), QStringLiteral("3 Mail(s) versendet."));
    QCOMPARE(m_form->PanelMessage->textColour(), mailing::StatusPanel::navy());
    QVERIFY(m_form->PanelMessage->note().isEmpty());
    // Edit1 shows how many mails went out.
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("3"));
    // After the run the message field shows the last row's text with its placeholders filled.
    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("Hallo Vorname3 Name3,\nText."));
    QVERIFY(m_form->ToolButton3->isEnabled());
    QVERIFY(!m_form->Memo2->isReadOnly());
    QCOMPARE(testing::countSentRows(listPath()), 3);
}

void TestNewMailRun::stopDuringALongRunStopsAfterTheCurrentRow()
{
    // Long enough that Stop arrives while the run is well under way.
    constexpr int kRows = 200;
    showWithAccount(QString::number(m_server->port()));
    testing::writeRecipientList(listPath(), kRows);
    m_form->Dispatcher.ConfirmUnusualPort = false;
    const int before = m_server->messages().size();

    // The operator clicks Stop once row 120 is under way; a timer of the
    // event loop measures whether the window keeps answering meanwhile.
    int ticks = 0;
    // Every 5 ms the heartbeat counts a tick, which only happens if the event loop keeps running
    // during the run.
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&] { ++ticks; });
    heartbeat.start(5);
    int stopRow = 0;
    QList<int> progress;
    connect(m_form->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        progress << value;
        if (value == 120 && stopRow == 0) {
            stopRow = value;
            // Queued with a zero timeout, so the click is delivered by the event loop during the
            // run rather than inside this valueChanged handler; the button is the timer's context
            // object.
            QTimer::singleShot(0, m_form->ToolButton4, [this] {
                QTest::mouseClick(m_form->ToolButton4, Qt::LeftButton);
            });
        }
    });

    m_dialogs->expectMessage(MsgKind::Confirmation,
                             QStringLiteral("Mailing an 200 Empfänger aus list.csv versenden?"),
                             MsgResult::Yes);
    m_form->ToolButton3->click();
    m_dialogs->verify();

    // The click is seen before row 120 is processed: rows 1 to 119 went out.
    QCOMPARE(m_server->messages().size() - before, 119);
    QCOMPARE(testing::countSentRows(listPath()), 119);
    // Stopping must keep all 200 lines of the list, the unsent ones included.
    QCOMPARE(mailing::readRecipientList(listPath()).lines.size(), kRows);
    QCOMPARE(m_form->PanelMessage->text(), QStringLiteral("Mailing abgebrochen!"));
    QCOMPARE(m_form->PanelMessage->textColour(), mailing::StatusPanel::maroon());
    QCOMPARE(m_form->ProgressBar1->maximum(), kRows);
    // Values before the first 1, such as a reset to 0, are cut off; from there the bar must have
    // shown 1 to 120, each once and in order.
    QList<int> rows(120);
    std::iota(rows.begin(), rows.end(), 1);
    QCOMPARE(progress.mid(progress.indexOf(1)), rows); // every row shown, in order
    // At least 20 heartbeat ticks show the window kept answering while the rows were sent.
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
}

// A list whose last run was killed after row 1, and a limit of mails per
// minute: the window asks whether to send the rest, and while it does, the
// progress bar and the status panel show when the run should end.
void TestNewMailRun::interruptedRunIsResumedWithItsExpectedEnd()
{
    // A limit of mails per minute, high enough that the four rows still go out quickly.
    const QString config = testing::isolatedHome().root() + QStringLiteral("/throttle.conf");
    testing::writeBytes(config, "[Mail]\nMaxPerMinute=3000\n");
    // The window reads the limit from this file; cleanup() removes the variable.
    qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));
    showWithAccount(QString::number(m_server->port()));
    testing::writeRecipientList(listPath(), 4);
    {
        // Builds the journal of a run that was killed after row 1: the list file itself stays
        // unmarked, and only the journal records row 1 as sent with a send time.
        mailing::RecipientRow first = mailing::parseRecipientRow(mailing::readRecipientList(listPath()).lines[0]);
        first.sent = QStringLiteral("16.12.2026 21:00:00");
        const QStringList lines = mailing::readRecipientList(listPath()).lines;
        // The start time shows up in the resume question; the two fingerprints tie the journal to
        // these list lines and to the default message file, so it matches this list.
        const mailing::JournalHeader header{
            QDateTime(QDate(2026, 12, 16), QTime(20, 59, 58)), mailing::listFingerprint(lines),
            mailing::filesFingerprint(lines, m_form->Dispatcher.DefaultMessageFile)};
        mailing::MailJournal(listPath(), header, {}, 4).record(0, first, mailing::RowResult::Sent);
    }
    m_form->Dispatcher.ConfirmUnusualPort = false;
    const int before = m_server->messages().size();
    QStringList seenDuringRun;
    connect(m_form->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        // Captured while the third row's progress is shown, so the run and its expected end are
        // still on screen.
        if (value == 3)
            seenDuringRun << m_form->ProgressBar1->format() << m_form->PanelMessage->text();
    });

    // Yes sends only the rows still unsent; the confirmation that follows still counts all 4 rows
    // of the list.
    m_dialogs->expectMessage(MsgKind::Confirmation,
                             QStringLiteral("Das letzte Mailing aus list.csv (gestartet 16.12.2026 20:59:58) wurde "
                                            "nicht beendet (1 Mail(s) versendet).\n\n"
                                            "Ja: nur die Zeilen senden, die dabei noch nicht versendet wurden.\n"
                                            "Nein: die ganze Liste senden."),
                             MsgResult::Yes);
    m_dialogs->expectMessage(MsgKind::Confirmation,
                             QStringLiteral("Mailing an 4 Empfänger aus list.csv versenden?"), MsgResult::Yes);
    m_form->ToolButton3->click();
    m_dialogs->verify();

    // Only rows 2 to 4 are mailed, yet all four rows end up marked sent, and the finished run
    // removes the journal.
    QCOMPARE(m_server->messages().size() - before, 3);
    QCOMPARE(testing::countSentRows(listPath()), 4);
    QVERIFY(!QFile::exists(mailing::journalPath(listPath())));
    QCOMPARE(seenDuringRun.size(), 2);
    // The expected end is a time of day at the very end of the bar's format, after "%p% – ".
    const QRegularExpression end(QStringLiteral("Voraussichtliches Ende: \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(seenDuringRun[0].startsWith(QStringLiteral("%p% \u2013 ")) && end.match(seenDuringRun[0]).hasMatch(),
             qPrintable(seenDuringRun[0]));
    QVERIFY2(seenDuringRun[1].startsWith(QStringLiteral("Mailing gestartet. Bitte warten... Voraussichtliches Ende: ")),
             qPrintable(seenDuringRun[1]));
    QCOMPARE(m_form->ProgressBar1->format(), QStringLiteral("%p%")); // the end is gone with the run
    QCOMPARE(m_form->PanelMessage->text(), QStringLiteral("3 Mail(s) versendet."));
}

KTX_GUI_TEST_MAIN(TestNewMailRun)
} // namespace tst_new_mail_run

#include "tst_new_mail_run.moc"
