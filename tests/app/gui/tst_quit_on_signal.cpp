// SIGTERM, SIGINT and SIGHUP end the program within a few seconds in every
// state, each case a real process: this test program runs the program's
// windows in a child process (runApplication with the Qt dialog service, as
// the program itself runs), drives them into the state, and the test sends the
// signal from outside and reads the files the child leaves.
#include "customers/gui/kunde.h"
#include "gui/driven_program.h"
#include "gui/gui_test_main.h"
#include "gui/mail_window_fixtures.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/mail_settings.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>

namespace tst_quit_on_signal {

namespace {

const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";
const QByteArray kCustomers = kHeader + "1;d;;Alpha;;;a@b.de\r\n";
const QByteArray kTyped = kHeader + "1;d;;AlphaX;;;a@b.de;;;;;;;;\r\n";
const QByteArray kOtherLock = "anna\r\n01.02.2024 10:00:00\r\n";
constexpr int kListRows = 3000;

// ---- The child: the program's windows, driven into one state ----------------

using testing::later;
using testing::messageBoxOpen;
using testing::say;
using testing::when;

template <class T>
bool modalIs()
{
    return qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr;
}

void sayReadyWhen(const std::function<bool()>& condition)
{
    when(condition, [] { say("READY"); });
}

// The mail window open, then `then`.
void openMailWindow(const app::Windows& w, const std::function<void()>& then)
{
    later([w] { w.kunde.Button10Click(); });
    when([w] { return QApplication::activeModalWidget() == &w.newMail; }, then);
}

void startMailing(const app::Windows& w)
{
    // A run that asks nothing, as a scheduled one; the list is sendlist.csv.
    w.newMail.UnattendedMode = true;
    w.newMail.Dispatcher.ConfirmUnusualPort = false;
    later([w] { w.newMail.ToolButton3Click(); });
}

void drive(const QByteArray& state, const app::Windows& w)
{
    customers::TFormKunde& k = w.kunde;
    mailing::TFormNewMail& mail = w.newMail;
    if (state == "lock warning at start-up") {
        sayReadyWhen(messageBoxOpen);
        return;
    }
    if (state == "read-only, close question") {
        when(messageBoxOpen, [&k] {
            testing::acceptMessageBox();
            later([&k] {
                QTest::keyClicks(k.EditName, "X");
                k.Beenden1Click();
            });
            sayReadyWhen(messageBoxOpen);
        });
        return;
    }
    if (state == "search input") {
        later([&k] { k.Button8Click(); });
        sayReadyWhen(modalIs<QInputDialog>);
        return;
    }
    // Every other state has typing in the record.
    QTest::keyClicks(k.EditName, "X");
    if (state == "close question") {
        later([&k] { k.Beenden1Click(); });
        sayReadyWhen(messageBoxOpen);
    } else if (state == "save question") {
        later([&k] { k.Button4Click(); });
        sayReadyWhen(messageBoxOpen);
    } else if (state == "menu") {
        later([&k] { k.Button12Click(); });
        sayReadyWhen([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
    } else if (state == "mail window") {
        openMailWindow(w, [&mail] {
            mail.EditHost->setText("neu.example.com");
            say("READY");
        });
    } else if (state == "box in the mail window") {
        openMailWindow(w, [&mail] {
            mail.EditHost->setText("neu.example.com");
            later([&mail] { mail.ToolButton8Click(); }); // no recipient: a warning
            sayReadyWhen(messageBoxOpen);
        });
    } else if (state == "mailing in progress") {
        openMailWindow(w, [w, &mail] {
            startMailing(w);
            // The bar shows the row being sent: at 4, three mails are out.
            sayReadyWhen([&mail] { return mail.ProgressBar1->value() >= 4; });
        });
    } else if (state == "mailing to a silent server") {
        openMailWindow(w, [w] {
            say("READY"); // the run then hangs on the server's greeting
            startMailing(w);
        });
    } else {
        std::fprintf(stderr, "unknown state %s\n", state.constData());
        std::exit(3);
    }
}

int runChild(int argc, char** argv)
{
    return testing::runProgramRole(argc, argv, "--signal-child", drive);
}

} // namespace

// ---- The test: start the child, signal it, read its files ---------------

class QuitOnSignalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void endsInEveryState_data();
    void endsInEveryState();
    void commandLineMailingStops();

private:
    std::unique_ptr<testing::SmtpTestServer> m_server;
};

void QuitOnSignalTest::initTestCase()
{
    m_server = std::make_unique<testing::SmtpTestServer>();
    QVERIFY2(m_server->isReady(), qPrintable(m_server->error()));
}

void QuitOnSignalTest::endsInEveryState_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<bool>("holder");      // this copy holds the lock (else another copy's is there)
    QTest::addColumn<bool>("typedIsSaved"); // the record typed in is in the file afterwards
    QTest::addColumn<bool>("mailWindow");   // the mail window's settings were stored on its way out
    QTest::addColumn<int>("server");        // 0 none, 1 the test SMTP server, 2 one that never answers

    QTest::newRow("close question") << SIGTERM << true << true << false << 0;
    QTest::newRow("save question") << SIGINT << true << true << false << 0;
    QTest::newRow("menu") << SIGHUP << true << true << false << 0;
    QTest::newRow("search input") << SIGTERM << true << false << false << 0;
    QTest::newRow("mail window") << SIGTERM << true << true << true << 0;
    QTest::newRow("box in the mail window") << SIGHUP << true << true << true << 0;
    QTest::newRow("mailing in progress") << SIGTERM << true << true << false << 1;
    QTest::newRow("mailing to a silent server") << SIGINT << true << true << false << 2;
    QTest::newRow("lock warning at start-up") << SIGTERM << false << false << false << 0;
    QTest::newRow("read-only, close question") << SIGTERM << false << false << false << 0;
}

void QuitOnSignalTest::endsInEveryState()
{
    QFETCH(int, sig);
    QFETCH(bool, holder);
    QFETCH(bool, typedIsSaved);
    QFETCH(bool, mailWindow);
    QFETCH(int, server);

    QTemporaryDir dir;
    const QString user = dir.path() + "/user/";
    const QString common = dir.path() + "/common/";
    const QString data = user + "ktxcstdat/";
    const QString settings = common + "amdata/duvoruza.ini";
    const QString list = user + "amdata/sendlist.csv";
    testing::writeBytes(data + "clients.csv", kCustomers);
    if (!holder)
        testing::writeBytes(data + "tmp.acc", kOtherLock);

    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    mailing::MailSettings account;
    account.host = "127.0.0.1";
    account.user = "buero@example.com";
    account.password = "geheim";
    account.port = QString::number(server == 2 ? silent.serverPort() : m_server->port());
    QDir().mkpath(common + "amdata");
    mailing::SaveMailSettings(account, settings);
    testing::writeRecipientList(list, server == 2 ? 5 : kListRows);
    const QByteArray settingsBefore = testing::readBytes(settings);
    const int mailsBefore = m_server->messages().size();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KTXCLIENT_USER_DIR", user);
    env.insert("KTXCLIENT_COMMON_DIR", common);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    child.start(QCoreApplication::applicationFilePath(), {"--signal-child", QTest::currentDataTag()});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    QCOMPARE(testing::firstLineOf(child), QByteArray("READY"));
    if (server == 2)
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 30000);

    QElapsedTimer ending;
    ending.start();
    QCOMPARE(::kill(pid_t(child.processId()), sig), 0);
    // A few seconds are enough; the limit is generous for a loaded machine.
    const bool ended = child.waitForFinished(30000);
    if (!ended)
        child.kill();
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(ended, errors.constData());
    qInfo("ended %.1f s after the signal", ending.elapsed() / 1000.0);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, errors.constData());

    QCOMPARE(testing::readBytes(data + "clients.csv"), typedIsSaved ? kTyped : kCustomers);
    if (holder) {
        QVERIFY(!QFile::exists(data + "tmp.acc"));
    } else {
        QCOMPARE(testing::readBytes(data + "tmp.acc"), kOtherLock);
        QCOMPARE(testing::readBytes(settings), settingsBefore); // read-only writes nothing
    }
    if (mailWindow)
        QCOMPARE(mailing::LoadMailSettings(settings).host, QString("neu.example.com"));
    if (server == 1) {
        // Stopped after the mail in hand, the markers so far written back.
        const int sent = testing::countSentRows(list);
        QVERIFY(sent >= 3);
        QVERIFY2(sent < kListRows, "the run was not stopped");
        QCOMPARE(m_server->messages().size() - mailsBefore, sent);
    }
    QCOMPARE(QDir(data).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
             QStringList(holder ? QStringList{"clients.csv"} : QStringList{"clients.csv", "tmp.acc"}));
}

void QuitOnSignalTest::commandLineMailingStops()
{
    // The mailing a cron job or a systemd timer runs, stopped part-way.
    QTemporaryDir dir;
    const QString common = dir.path() + "/common/";
    const QString list = dir.path() + "/lists/sendlist.csv";
    mailing::MailSettings account;
    account.host = "127.0.0.1";
    account.user = "buero@example.com";
    account.password = "geheim";
    account.port = QString::number(m_server->port());
    QDir().mkpath(common + "amdata");
    mailing::SaveMailSettings(account, common + "amdata/duvoruza.ini");
    testing::writeRecipientList(list, kListRows);
    const int mailsBefore = m_server->messages().size();

    QProcess run;
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(KTX_CLIENT_PATH, {"--user-dir", dir.path() + "/user", "--common-dir", common, "--send-mailing", list});
    QVERIFY2(run.waitForStarted(), qPrintable(run.errorString()));
    for (int row = 1; row <= 3; ++row)
        QVERIFY(testing::firstLineOf(run).startsWith(QString("[%1/%2]").arg(row).arg(kListRows).toUtf8()));
    QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 2); // ended early
    QVERIFY(run.readAllStandardError().contains("stopped by a signal"));
    const int sent = testing::countSentRows(list);
    QVERIFY(sent >= 3);
    QVERIFY2(sent < kListRows, "the run was not stopped");
    QCOMPARE(m_server->messages().size() - mailsBefore, sent);
}

KTX_GUI_TEST_MAIN_ROLES(QuitOnSignalTest, runChild)
} // namespace tst_quit_on_signal

#include "tst_quit_on_signal.moc"
