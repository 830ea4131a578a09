// The schedule of the mail window: arming, restoring at show, the timer's
// run without questions, also with the window closed; and closing by the
// close box saving the settings.
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/status_panel.h"
#include "mailing/mail_settings.h"
#include "platform/date_format.h"

#include "gui/gui_test_main.h"
#include "gui/mail_window_fixtures.h"
#include "scripted_dialogs.h"
#include "smtp_test_server.h"

#include <QCheckBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace tst_new_mail_schedule {

using platform::MsgKind;
using platform::MsgResult;
using platform::datefmt::fromDayCount;
using platform::datefmt::toDayCount;
using testing::ScriptedDialogs;
using testing::SmtpTestServer;

namespace {

const QString kAccountMissing = QStringLiteral("Bitte zunächst alle Accountdaten ausfüllen!");

QString listPath()
{
    return testing::isolatedHome().root() + QStringLiteral("/lists/sched.csv");
}

} // namespace

class TestNewMailSchedule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedScheduleIsArmedAtShow_data();
    void storedScheduleIsArmedAtShow();
    void scheduleIsStoredAndArmedAgainAtTheNextShow();
    void armingNeedsTheLoadedAccount();
    void garbageScheduleLinesMeanNoSchedule();
    void languageLineThatIsNoNumber_data();
    void languageLineThatIsNoNumber();
    void closeBoxSavesTheSettings();
    void tickAtADueTimeRunsWithoutQuestions();
    void tickBeforeTheTimeOrOfflineDoesNothing_data();
    void tickBeforeTheTimeOrOfflineDoesNothing();
    void armedScheduleFiresWithTheWindowClosed();
    void scheduleThatCannotBeStoredAsGoneDoesNotRun();

private:
    mailing::MailSettings account() const;
    void tickAndWait();
    // Records the schedule date stored when a run starts (m_storedAtRunStart).
    void watchStoredSchedule();

    double m_storedAtRunStart = -1;

    std::unique_ptr<SmtpTestServer> m_server;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<mailing::TFormNewMail> m_form;
    QTemporaryDir m_dir;
};

void TestNewMailSchedule::initTestCase()
{
    m_server = std::make_unique<SmtpTestServer>();
    QVERIFY2(m_server->isReady(), qPrintable(m_server->error()));
    // No other host is asked whether the computer is online: the account's
    // mail server taking a connection is what counts (here nothing outside
    // is reachable at all, as on a closed company network).
    qunsetenv("KTXCLIENT_CONFIG");
}

void TestNewMailSchedule::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<mailing::TFormNewMail>();
}

void TestNewMailSchedule::cleanup()
{
    m_form->close();
    m_form.reset();
    m_dialogs.reset();
}

mailing::MailSettings TestNewMailSchedule::account() const
{
    mailing::MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.user = QStringLiteral("buero@example.com");
    s.password = QStringLiteral("geheim");
    s.port = QString::number(m_server->port());
    return s;
}

// Timer1's handler, as the timer calls it; the connection check answers later.
void TestNewMailSchedule::tickAndWait()
{
    QSignalSpy checked(m_form.get(), &mailing::TFormNewMail::onlineCheckFinished);
    m_form->Timer1Timer();
    QVERIFY(checked.wait(5000));
}

void TestNewMailSchedule::watchStoredSchedule()
{
    m_storedAtRunStart = -1;
    connect(m_form.get(), &mailing::TFormNewMail::RunActiveChanged, this, [this](bool active) {
        if (active)
            m_storedAtRunStart = mailing::LoadMailSettings().scheduleDate;
    });
}

void TestNewMailSchedule::storedScheduleIsArmedAtShow_data()
{
    QTest::addColumn<QTime>("time");
    QTest::newRow("14:30") << QTime(14, 30);
    QTest::newRow("midnight") << QTime(0, 0);
}

void TestNewMailSchedule::storedScheduleIsArmedAtShow()
{
    QFETCH(QTime, time);
    mailing::MailSettings s = account();
    const QDate day(2031, 5, 17);
    s.scheduleDate = toDayCount(QDateTime(day, QTime(0, 0)));
    s.scheduleTime = toDayCount(QDateTime(day, time));
    testing::storeMailSettings(s);

    m_form->show();

    QVERIFY(m_form->CheckBox1->isChecked());
    QCOMPARE(m_form->DateTimePicker1->date(), day);
    QCOMPARE(m_form->DateTimePicker2->time(), time);
    QVERIFY(m_form->Timer1->isActive());
    QCOMPARE(m_form->Timer1->interval(), 20000);
    QVERIFY(m_form->UnattendedMode);
}

void TestNewMailSchedule::scheduleIsStoredAndArmedAgainAtTheNextShow()
{
    testing::storeMailSettings(account());
    m_form->show();
    QVERIFY(!m_form->CheckBox1->isChecked());
    QVERIFY(!m_form->Timer1->isActive());

    const QDate day = QDate::currentDate().addDays(3);
    m_form->DateTimePicker1->setDate(day);
    m_form->DateTimePicker2->setTime(QTime(0, 0));
    m_form->CheckBox1->click();
    QVERIFY(m_form->Timer1->isActive());
    m_form->close();

    // Stored: the day, and a time value that is not 0 even at midnight.
    const mailing::MailSettings stored = mailing::LoadMailSettings();
    QCOMPARE(fromDayCount(stored.scheduleDate), QDateTime(day, QTime(0, 0)));
    QVERIFY(stored.scheduleTime > 0);
    QCOMPARE(fromDayCount(stored.scheduleTime).time(), QTime(0, 0));
    QVERIFY(m_form->Timer1->isActive()); // the timer outlives the window

    m_form->show();
    QVERIFY(m_form->CheckBox1->isChecked());
    QCOMPARE(m_form->DateTimePicker1->date(), day);
    QCOMPARE(m_form->DateTimePicker2->time(), QTime(0, 0));
    QVERIFY(m_form->Timer1->isActive());

    // Unticked, the next save stores no schedule and the next show arms nothing.
    m_form->CheckBox1->click();
    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(!m_form->UnattendedMode);
    m_form->ToolButton2->click();
    QCOMPARE(mailing::LoadMailSettings().scheduleDate, 0.0);
    m_form->close();
    m_form->show();
    QVERIFY(!m_form->CheckBox1->isChecked());
    QVERIFY(!m_form->Timer1->isActive());
}

void TestNewMailSchedule::armingNeedsTheLoadedAccount()
{
    testing::storeMailSettings(); // no account stored
    m_form->show();
    // Typing the account is not enough: what was loaded at the show counts.
    m_form->EditHost->setText(QStringLiteral("127.0.0.1"));
    m_form->EditUser->setText(QStringLiteral("buero@example.com"));

    m_dialogs->expectMessage(MsgKind::Error, kAccountMissing);
    m_form->CheckBox1->click();
    m_dialogs->verify();
    QVERIFY(m_form->CheckBox1->isChecked()); // the box keeps its state
    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(!m_form->UnattendedMode);
}

void TestNewMailSchedule::garbageScheduleLinesMeanNoSchedule()
{
    mailing::MailSettings s = account();
    testing::storeMailSettings(s);
    QStringList lines = mailing::readSettingsLines().value();
    lines[9] = QStringLiteral("32.13.20x5 25:61");
    lines[10] = QString::fromLatin1("\x01\x7f garbage ;;;");
    testing::storeMailSettingsLines(lines);

    m_form->show();

    QVERIFY(!m_form->CheckBox1->isChecked());
    QVERIFY(!m_form->Timer1->isActive());
    QCOMPARE(m_form->EditHost->text(), s.host);
    QCOMPARE(m_form->DateTimePicker1->date(), QDate::currentDate());
    // Usable: arming works with the loaded account.
    m_form->CheckBox1->click();
    QVERIFY(m_form->Timer1->isActive());
}

void TestNewMailSchedule::languageLineThatIsNoNumber_data()
{
    QTest::addColumn<bool>("quitButton");
    QTest::newRow("close box") << false;
    QTest::newRow("Beenden") << true;
}

void TestNewMailSchedule::languageLineThatIsNoNumber()
{
    QFETCH(bool, quitButton);
    testing::storeMailSettings(account());
    QStringList lines = mailing::readSettingsLines().value();
    lines[8] = QStringLiteral("Deutsch");
    testing::storeMailSettingsLines(lines);

    // The conversion error box; the window opens with an empty account.
    m_dialogs->expectMessage(MsgKind::Error, QStringLiteral("'Deutsch' is not a valid integer value"));
    m_form->show();
    m_dialogs->verify();
    QVERIFY(m_form->isVisible());
    QVERIFY(m_form->EditHost->text().isEmpty());
    QVERIFY(!m_form->CheckBox1->isChecked());
    // Closing, by either way, does not overwrite the stored account with the empty fields.
    if (quitButton)
        m_form->ToolButton18->click();
    else
        m_form->close();
    QVERIFY(!m_form->isVisible());
    const QStringList stored = mailing::readSettingsLines().value();
    QCOMPARE(stored.at(0), account().host);
    QCOMPARE(stored.at(2), account().password);
}

void TestNewMailSchedule::closeBoxSavesTheSettings()
{
    mailing::MailSettings s = account();
    testing::storeMailSettings(s);
    QStringList lines = mailing::readSettingsLines().value();
    while (lines.size() < 12)
        lines << QStringLiteral(" ");
    lines[11] = QStringLiteral("1"); // the customer window's number suggestion
    testing::storeMailSettingsLines(lines);
    m_form->show();

    m_form->EditHost->setText(QStringLiteral("smtp.example.com "));
    m_form->EditPort->setText(QStringLiteral("587"));
    m_form->MaskEdit->setText(QStringLiteral("neu"));
    m_form->English1->trigger();
    m_form->CheckBox1->click();
    m_form->DateTimePicker1->setDate(QDate(2030, 1, 2));
    m_form->DateTimePicker2->setTime(QTime(7, 45));

    // The window's close box (a close event), not the Quit button.
    QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());

    const mailing::MailSettings stored = mailing::LoadMailSettings();
    QCOMPARE(stored.host, QStringLiteral("smtp.example.com "));
    QCOMPARE(stored.port, QStringLiteral("587"));
    QCOMPARE(stored.password, QStringLiteral("neu"));
    QCOMPARE(stored.language, 1);
    QCOMPARE(fromDayCount(stored.scheduleDate).date(), QDate(2030, 1, 2));
    QCOMPARE(fromDayCount(stored.scheduleTime).time(), QTime(7, 45));
    QCOMPARE(mailing::readSettingsLines().value().at(11), QStringLiteral("1"));
}

void TestNewMailSchedule::tickAtADueTimeRunsWithoutQuestions()
{
    mailing::MailSettings s = account();
    // Due since midnight today.
    s.scheduleDate = toDayCount(QDateTime(QDate::currentDate(), QTime(0, 0)));
    s.scheduleTime = toDayCount(QDateTime(QDate::currentDate(), QTime(0, 0)));
    testing::storeMailSettings(s);
    testing::writeRecipientList(listPath(), 2);
    m_form->show();
    m_form->ListFile = listPath();
    QVERIFY(m_form->IsScheduleDue());
    const int before = m_server->messages().size();
    watchStoredSchedule();

    // Not even the port question: nobody is there to answer it.
    tickAndWait();
    m_dialogs->verify();

    QCOMPARE(m_server->messages().size(), before + 2);
    // Stored as gone before the first mail went out: a crash during the run
    // cannot leave it armed to send the list again.
    QCOMPARE(m_storedAtRunStart, 0.0);
    QCOMPARE(m_form->PanelMessage->text(), QStringLiteral("2 Mail(s) versendet."));
    QCOMPARE(m_form->LabelStatus->text(), QStringLiteral("Verbunden"));
    // Fired once: disarmed afterwards, the next run asks its questions again.
    QVERIFY(!m_form->CheckBox1->isChecked());
    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(!m_form->UnattendedMode);
}

void TestNewMailSchedule::tickBeforeTheTimeOrOfflineDoesNothing_data()
{
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("online");
    QTest::newRow("tomorrow") << 1 << true;
    QTest::newRow("due but offline") << 0 << false;
}

void TestNewMailSchedule::tickBeforeTheTimeOrOfflineDoesNothing()
{
    QFETCH(int, daysAhead);
    QFETCH(bool, online);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    mailing::MailSettings s = account();
    if (!online)
        s.port = QString::number(closedPort); // the mail server does not answer
    const QDate day = QDate::currentDate().addDays(daysAhead);
    s.scheduleDate = toDayCount(QDateTime(day, QTime(0, 0)));
    s.scheduleTime = toDayCount(QDateTime(day, QTime(0, 0)));
    testing::storeMailSettings(s);
    testing::writeRecipientList(listPath(), 1);
    m_form->show();
    m_form->ListFile = listPath();
    const int before = m_server->messages().size();

    tickAndWait();

    QCOMPARE(m_server->messages().size(), before);
    QCOMPARE(m_form->IsOnline, online);
    QVERIFY(m_form->CheckBox1->isChecked());
    QVERIFY(m_form->Timer1->isActive());
    // A due run that cannot start says why; one not due yet says nothing.
    const QString panel = m_form->PanelMessage->text();
    if (online)
        QCOMPARE(panel, QString());
    else
        QVERIFY2(panel.startsWith(QStringLiteral("Geplantes Mailing wartet: Der Mailserver 127.0.0.1:%1 ist nicht "
                                                 "erreichbar (")
                                      .arg(closedPort)),
                 qPrintable(panel));
}

void TestNewMailSchedule::armedScheduleFiresWithTheWindowClosed()
{
    mailing::MailSettings s = account();
    s.scheduleDate = toDayCount(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    s.scheduleTime = toDayCount(QDateTime(QDate::currentDate(), QTime(0, 0)));
    testing::storeMailSettings(s);
    testing::writeRecipientList(listPath(), 3);
    m_form->show();
    m_form->close(); // the operator works in the customer window meanwhile
    QVERIFY(m_form->Timer1->isActive());
    // Empty after the show (the default list); the test names its own.
    QVERIFY(m_form->ListFile.isEmpty());
    m_form->ListFile = listPath();
    QSignalSpy active(m_form.get(), &mailing::TFormNewMail::RunActiveChanged);
    const int before = m_server->messages().size();
    watchStoredSchedule();

    tickAndWait();

    QCOMPARE(m_server->messages().size(), before + 3);
    QCOMPARE(m_storedAtRunStart, 0.0);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(active.size(), 2);
    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(!m_form->CheckBox1->isChecked());
    QCOMPARE(testing::countSentRows(listPath()), 3);

    // Fired once: the next show does not arm it again (and send it twice).
    QCOMPARE(mailing::LoadMailSettings().scheduleDate, 0.0);
    m_form->show();
    QVERIFY(!m_form->CheckBox1->isChecked());
    QVERIFY(!m_form->Timer1->isActive());
    QCOMPARE(m_form->EditHost->text(), s.host);
}

void TestNewMailSchedule::scheduleThatCannotBeStoredAsGoneDoesNotRun()
{
    mailing::MailSettings s = account();
    s.scheduleDate = toDayCount(QDateTime(QDate::currentDate(), QTime(0, 0)));
    s.scheduleTime = toDayCount(QDateTime(QDate::currentDate(), QTime(0, 0)));
    testing::storeMailSettings(s);
    testing::writeRecipientList(listPath(), 1);
    m_form->show();
    m_form->close();
    m_form->ListFile = listPath();
    // Nothing can replace the settings file now.
    const QString settings = mailing::settingsFilePath();
    QVERIFY(QFile::remove(settings));
    QVERIFY(QDir().mkpath(settings + QStringLiteral("/in-the-way")));
    const int before = m_server->messages().size();

    m_dialogs->expectMessageContaining(MsgKind::Error, QStringLiteral(
        "Das geplante Mailing wurde nicht gestartet: Die Einstellungen konnten nicht gespeichert werden.\n"));
    tickAndWait();
    m_dialogs->verify();

    // Not sent: it could not be recorded as sent, and would go out again.
    QCOMPARE(m_server->messages().size(), before);
    QVERIFY(!m_form->Timer1->isActive());
    QVERIFY(!m_form->UnattendedMode);
    QVERIFY(QDir(settings).removeRecursively());
}

KTX_GUI_TEST_MAIN(TestNewMailSchedule)
} // namespace tst_new_mail_schedule

#include "tst_new_mail_schedule.moc"
