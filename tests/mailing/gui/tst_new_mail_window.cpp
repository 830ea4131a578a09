// The mail window's frame: toolbar, texts in both languages, help and the
// connection check.
#include "mailing/gui/new_mail_window.h"

#include "gui/gui_test_main.h"
#include "gui/mail_window_fixtures.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTcpSocket>
#include <QTimer>
#include <QLayout>
#include <QSignalSpy>
#include <QTcpServer>
#include <QToolButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tst_new_mail_window {

namespace {

// A loopback port that takes no connection: its queue (one place) is full,
// so a further connect waits without an answer.
class SilentPort {
public:
    // Tests the mail window's frame, each against a fresh window that init shows after storing
    // settings, with dialogs scripted so any unexpected box fails the test. The toolbar tests read
    // the buttons in layout order and their hints in both languages. The language tests collect
    // every visible text and switch between the two languages. The connection-check tests point
    // the host and port fields at a loopback port that is open, closed or silent, then wait for
    // onlineCheckFinished. SilentPort supplies the silent case: a listener whose queue is already
    // taken, so the check can only end by its time-out.
    SilentPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, so sin_port is 0 and bind lets the system choose a free port, which
        // getsockname reads back.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // Any failed step returns with m_port still 0, which the test treats as not ready; a
        // failed socket() short-circuits before bind.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) != 0
            || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        // This filler connection takes the single queue place, and accept is never called, so it
        // stays queued and the next connect gets no answer.
        m_filler.connectToHost(QHostAddress::LocalHost, m_port);
        // If the filler cannot connect, the port is reported as 0, so the test stops at its check
        // instead of probing a port that might still answer.
        if (!m_filler.waitForConnected(2000))
            m_port = 0;
    }
    ~SilentPort()
    {
        // The filler is dropped before the listening socket is closed, and the descriptor is
        // closed only if socket() succeeded.
        m_filler.abort();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
};

} // namespace

class TestNewMailWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolbarOrderAndHints_data();
    void toolbarOrderAndHints();
    void languageMenuSwitchesEveryText();
    void helpOpensMailContext();
    void connectionCheck_data();
    void connectionCheck();
    void connectionCheckDoesNotBlockTheWindow();

private:
    void pointCheckAt(const QString& host, quint16 port);
    QStringList toolbarButtons() const;

    std::unique_ptr<testing::ScriptedDialogs> m_dialogs;
    std::unique_ptr<mailing::TFormNewMail> m_form;
    QTemporaryDir m_dir;
};

void TestNewMailWindow::init()
{
    m_dialogs = std::make_unique<testing::ScriptedDialogs>();
    m_form = std::make_unique<mailing::TFormNewMail>();
    // Stored before show, so the window loads these settings when it opens.
    testing::storeMailSettings();
    m_form->show();
}

void TestNewMailWindow::cleanup()
{
    m_form->close();
    m_form.reset();
    m_dialogs.reset();
    // Removed after every test so a value set during one test is not seen by the next.
    qunsetenv("KTXCLIENT_CONFIG");
}

// The connection check asks the account's mail server, as typed.
void TestNewMailWindow::pointCheckAt(const QString& host, quint16 port)
{
    m_form->EditHost->setText(host);
    // Port 0 becomes an empty field, which the "no mail server entered" row uses together with an
    // empty host.
    m_form->EditPort->setText(port ? QString::number(port) : QString());
}

// Walks the toolbar layout in order: each tool button gives its object name plus "(hidden)" if
// hidden, any other widget gives "|", and layout items without a widget are skipped.
QStringList TestNewMailWindow::toolbarButtons() const
{
    QStringList names;
    QLayout* row = m_form->ToolBar1->layout();
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (qobject_cast<QToolButton*>(w))
            names << w->objectName() + (w->isHidden() ? QStringLiteral("(hidden)") : QString());
        else if (w)
            names << QStringLiteral("|");
    }
    return names;
}

void TestNewMailWindow::toolbarOrderAndHints_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("German") << 0
                            << QStringList{"Empfängerliste", "Einstellungen speichern", "Mailing starten",
                                           "Mailing stoppen", "Prüfe Onlineverbindung", "Testmail",
                                           "Felder löschen", "Messagetext kopieren",
                                           "Textdatei im Messagefeld öffnen", "Standard Mailtext öffnen",
                                           "Text speichern", "Sprache", "Über ZodIzuz", "Hilfe",
                                           "Online Update", "Beenden"};
    QTest::newRow("English") << 1
                             << QStringList{"Recipient list", "Save settings", "Run mailing",
                                            "Abort mailing", "Check internet connection", "Test mail",
                                            "Delete fields", "Copy message text", "Open tex file",
                                            "Open default mail message", "Save message", "Language",
                                            "About ZodIzuz...", "Help", "Online update", "Quit"};
}

void TestNewMailWindow::toolbarOrderAndHints()
{
    QFETCH(int, language);
    QFETCH(QStringList, hints);
    // Set directly and applied, without the menu; the rows use 0 for German and 1 for English.
    m_form->Language = language;
    m_form->ApplyLanguage();

    QCOMPARE(toolbarButtons(),
             (QStringList{"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton4", "|",
                          "ToolButtonCheck", "ToolButton8", "|", "ToolButton14", "ToolButton6",
                          "ToolButton19", "ToolButton11", "ToolButton12", "|", "ToolButton7(hidden)",
                          "ToolButton15(hidden)", "ToolButton16", "ToolButton13(hidden)", "|",
                          "ToolButton18"}));
    QStringList shown;
    // findChildren includes the three hidden buttons as well, so 16 hints are compared against 16
    // buttons in child order.
    for (QToolButton* b : m_form->ToolBar1->findChildren<QToolButton*>())
        shown << b->accessibleName(); // the hint, without its key
    QCOMPARE(shown, hints);
    QVERIFY(m_form->ToolButton1->isEnabled()); // the recipient list editor
    QCOMPARE(m_form->windowTitle(), QStringLiteral("ZodIzuz Pro"));
}

void TestNewMailWindow::languageMenuSwitchesEveryText()
{
    // Collected in findChildren order, so the comparison at the end checks that the round trip
    // restores exactly the same texts.
    auto texts = [&] {
        QStringList all;
        for (QLabel* l : m_form->findChildren<QLabel*>())
            all << l->text();
        for (QToolButton* b : m_form->findChildren<QToolButton*>())
            all << b->toolTip();
        all << m_form->CheckBox1->text();
        return all;
    };
    // Called directly, so the test starts from German whatever the window opened with.
    m_form->German1Click();
    const QStringList german = texts();
    QVERIFY(german.contains(QStringLiteral("Senden an ...")));
    QVERIFY(german.contains(QStringLiteral("Nächstes Mailing automatisch starten am:")));

    m_form->English1->trigger();
    QCOMPARE(m_form->Language, 1);
    const QStringList english = texts();
    for (const char* text : {"Mail address", "Password", "Send to ...", "Subject", "Message",
                             "Mail No.:", "Attachment", "Date", "Time", "Start automated mailing at:"})
        QVERIFY2(english.contains(QLatin1String(text)), text);
    // Unchanged in both languages.
    for (const char* text : {"SMTP Host", "Port", "Online:", "Info"})
        QVERIFY2(english.contains(QLatin1String(text)) && german.contains(QLatin1String(text)), text);

    m_form->German1->trigger();
    QCOMPARE(texts(), german);
}

void TestNewMailWindow::helpOpensMailContext()
{
    // Button and F1 ask the help service for the mail window's topic, in the
    // window's language; no box comes up.
    testing::RecordedHelp help;
    // The click comes before the switch, so the first request carries language 0 and the F1
    // request carries language 1.
    m_form->ToolButton16->click();
    m_form->English1->trigger();
    // F1 only reaches the window once it is active; waiting for that keeps the key press from
    // getting lost.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    QVERIFY(m_dialogs->asked().isEmpty());
    QVERIFY(m_form->isVisible());
    using Request = std::pair<int, int>;
    QCOMPARE(help.requests, (QList<Request>{{90, 0}, {90, 1}}));
}

void TestNewMailWindow::connectionCheck_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("word");
    QTest::newRow("port open") << true << QStringLiteral("Verbunden");
    QTest::newRow("port closed") << false << QStringLiteral("Offline");
    QTest::newRow("no mail server entered") << false << QStringLiteral("Offline");
}

void TestNewMailWindow::connectionCheck()
{
    QFETCH(bool, open);
    QFETCH(QString, word);
    QTcpServer server;
    // Listening first yields a free port number; the closed rows then close it, so a connect there
    // is refused.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    if (!open)
        server.close();
    // Only this row clears the host and port; the other rows point the check at 127.0.0.1.
    if (QTest::currentDataTag() == QByteArray("no mail server entered"))
        pointCheckAt(QString(), 0);
    else
        pointCheckAt(QStringLiteral("127.0.0.1"), port);

    // Before any check, only the disconnect image is shown.
    QVERIFY(!m_form->LabelStatus->isVisible()); // hidden until the first check
    QVERIFY(m_form->ImageDisconnect->isVisible());
    QSignalSpy finished(m_form.get(), &mailing::TFormNewMail::onlineCheckFinished);
    m_form->ToolButtonCheck->click();
    QVERIFY(finished.wait(5000));

    // The signal's first argument is the check's result, and IsOnline and both images must agree
    // with it.
    QCOMPARE(finished.first().first().toBool(), open);
    QCOMPARE(m_form->IsOnline, open);
    QCOMPARE(m_form->ImageConnect->isVisible(), open);
    QCOMPARE(m_form->ImageDisconnect->isVisible(), !open);
    QVERIFY(m_form->LabelStatus->isVisible());
    QCOMPARE(m_form->LabelStatus->text(), word);
}

void TestNewMailWindow::connectionCheckDoesNotBlockTheWindow()
{
    // A port that never answers: the click returns at once, the window goes
    // on working, and the time-out says offline.
    SilentPort silent;
    QVERIFY(silent.port() != 0);
    pointCheckAt(QStringLiteral("127.0.0.1"), silent.port());
    QSignalSpy finished(m_form.get(), &mailing::TFormNewMail::onlineCheckFinished);
    QElapsedTimer clock;
    clock.start();
    // The clock measures both how long the click takes to return and how long the check takes to
    // finish.
    m_form->ToolButtonCheck->click();
    // Under 500 ms means the click does not wait for the connection.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(finished.isEmpty());
    bool typed = false;
    // Typing 100 ms later succeeds only if events keep being handled while the check runs;
    // finished.wait drives that event loop.
    QTimer::singleShot(100, this, [&] {
        QTest::keyClicks(m_form->EditMail, QStringLiteral("a@b"));
        typed = m_form->EditMail->text() == QLatin1String("a@b");
    });
    QVERIFY(finished.wait(6000));
    QVERIFY(typed);
    // At least 2500 ms shows that the offline result came from the time-out, not from a quick
    // refusal.
    QVERIFY2(clock.elapsed() >= 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(m_form->LabelStatus->text(), QStringLiteral("Offline"));
}

KTX_GUI_TEST_MAIN(TestNewMailWindow)
} // namespace tst_new_mail_window

#include "tst_new_mail_window.moc"
