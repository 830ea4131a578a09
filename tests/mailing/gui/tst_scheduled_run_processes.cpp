// The mail window's scheduled mailing and ktxclient --send-mailing started on
// the same list, each in a process of its own: one of them sends every row
// once, the other starts nothing and says who holds the list (the window in
// a box, the command line on standard error).
//
// The window is the program's own, run by this test program in a role
// (driven_program.h): its schedule is due, and once the window shows, the
// timer's tick comes at once; it prints the boxes it meets and how its run
// ended.
#include "client_process.h"
#include "gui/driven_program.h"
#include "gui/gui_test_main.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/status_panel.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"
#include "smtp_test_server.h"
#include "test_env.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <csignal>

namespace tst_scheduled_run_processes {

using testing::SmtpServerOptions;
using testing::SmtpTestServer;

namespace {

constexpr int kRows = 5;

// Every message box the window shows is said and closed with its OK.
void readEveryBox()
{
    testing::when(testing::messageBoxOpen, [] {
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        testing::say(("BOX " + box->text()).toUtf8().constData());
        testing::acceptMessageBox();
        readEveryBox();
    });
}

// The window's role: shows the mail window, ticks its armed schedule and
// tells the test what it meets.
int runScheduledWindow(int argc, char** argv)
{
    return testing::runProgramRole(argc, argv, "--scheduled-window", [](const QByteArray&, const app::Windows& w) {
        mailing::TFormNewMail* mail = &w.newMail;
        QObject::connect(mail, &mailing::TFormNewMail::RunActiveChanged, mail, [mail](bool active) {
            if (!active)
                testing::say(("RUN ENDED " + mail->PanelMessage->text()).toUtf8().constData());
        });
        readEveryBox();
        testing::when([mail] { return mail->isVisible() && mail->Timer1->isActive(); },
                      [mail] {
                          testing::say("ARMED");
                          mail->Timer1Timer();
                      });
        testing::later([mail] { mail->ShowModal(); });
    });
}

} // namespace

class ScheduledRunProcessesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_user, m_common;

    QString list() const { return m_user + QStringLiteral("amdata/sendlist.csv"); }

    void startWindow(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KTXCLIENT_USER_DIR"), m_user);
        env.insert(QStringLiteral("KTXCLIENT_COMMON_DIR"), m_common);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scheduled-window"), QStringLiteral("-")});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    }

    void startCommandLine(QProcess& p)
    {
        p.setProcessChannelMode(QProcess::SeparateChannels);
        testing::startClientWithoutDisplay(p, {QStringLiteral("--user-dir"), m_user, QStringLiteral("--common-dir"),
                                               m_common, QStringLiteral("--send-mailing")});
        QVERIFY(p.waitForStarted());
    }

    // The window's lines up to the end of its run.
    static QStringList windowLines(QProcess& p)
    {
        QStringList lines;
        for (;;) {
            const QString line = QString::fromUtf8(testing::firstLineOf(p, 60000));
            if (line.isEmpty())
                return lines;
            lines << line;
            if (line.startsWith(QLatin1String("RUN ENDED")))
                return lines;
        }
    }

private slots:
    void init()
    {
        const QString root = m_dir.path() + QLatin1Char('/')
            + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        m_user = root + QStringLiteral("/user/");
        m_common = root + QStringLiteral("/common/");
        QDir().mkpath(m_user + QStringLiteral("amdata"));
        QDir().mkpath(m_common + QStringLiteral("amdata"));
    }

    void oneOfThemSends_data()
    {
        QTest::addColumn<QString>("first"); // who starts first: "window", "command line" or "both"
        QTest::newRow("window first") << "window";
        QTest::newRow("command line first") << "command line";
        QTest::newRow("both at once") << "both";
    }

    void oneOfThemSends()
    {
        QFETCH(QString, first);
        SmtpServerOptions options;
        options.delayDot[QStringLiteral("*")] = 0.5;
        SmtpTestServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // An account with a schedule that is due: today, 00:00.
        mailing::MailSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = QString::number(server.port());
        s.user = QStringLiteral("buero@example.com");
        s.password = QStringLiteral("secret");
        s.language = 0;
        // The schedule is stored as the window's (German) locale writes dates.
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
        const QDate today = QDate::currentDate();
        s.scheduleDate = platform::datefmt::toDayCount(QDateTime(today, QTime(0, 0)));
        s.scheduleTime = platform::datefmt::toDayCount(QDateTime(today, QTime(0, 0)));
        mailing::SaveMailSettings(s, m_common + QStringLiteral("amdata/duvoruza.ini"));
        const QString letter = m_user + QStringLiteral("brief.txt");
        testing::writeBytes(letter, "Hallo $Prename\r\n");
        QByteArray rows;
        for (int i = 1; i <= kRows; ++i)
            rows += QStringLiteral("N%1;V%1;r%1@x.org;Hallo;%2; ; \r\n").arg(i).arg(letter).toUtf8();
        testing::writeBytes(list(), rows);

        QProcess window, commandLine;
        if (first == QLatin1String("command line")) {
            startCommandLine(commandLine);
            QVERIFY(testing::waitUntil([&] { return server.dotCount() >= 1; }));
            startWindow(window);
        } else if (first == QLatin1String("window")) {
            startWindow(window);
            QVERIFY(testing::waitUntil([&] { return server.dotCount() >= 1; }));
            startCommandLine(commandLine);
        } else {
            startWindow(window);
            startCommandLine(commandLine);
        }
        const qint64 windowPid = window.processId();
        const qint64 commandLinePid = commandLine.processId();
        const QStringList seen = windowLines(window);
        QVERIFY(commandLine.waitForFinished(120000));
        const QString cliErr = QString::fromLocal8Bit(commandLine.readAllStandardError());
        const QString cliOut = QString::fromLocal8Bit(commandLine.readAllStandardOutput());
        ::kill(pid_t(window.processId()), SIGTERM);
        window.waitForFinished(30000);

        const QString said = seen.join(QLatin1Char('\n'));
        QVERIFY2(seen.contains(QStringLiteral("ARMED")) && !seen.isEmpty() && seen.last().startsWith(QLatin1String("RUN ENDED")),
                 qPrintable(said));
        const bool windowSent = seen.last() == QStringLiteral("RUN ENDED %1 Mail(s) versendet.").arg(kRows);
        if (windowSent) {
            QVERIFY2(commandLine.exitCode() == 2, qPrintable(cliOut + cliErr));
            QVERIFY2(cliErr.contains(QStringLiteral("Die Empfängerliste sendlist.csv wird gerade von"))
                         && cliErr.contains(QStringLiteral("(Prozess %1, seit ").arg(windowPid)),
                     qPrintable(cliErr));
        } else {
            QVERIFY2(commandLine.exitCode() == 0, qPrintable(cliOut + cliErr));
            const QString box = QStringLiteral("BOX Das Mailing wurde nicht gestartet: Die Empfängerliste sendlist.csv "
                                               "wird gerade von ");
            QVERIFY2(said.contains(box) && said.contains(QStringLiteral("(Prozess %1, seit ").arg(commandLinePid)),
                     qPrintable(said));
        }
        if (first != QLatin1String("both"))
            QCOMPARE(windowSent, first == QLatin1String("window"));
        const QHash<QString, int> counts = server.mailsPerRecipient();
        for (int i = 1; i <= kRows; ++i)
            QCOMPARE(counts.value(QStringLiteral("r%1@x.org").arg(i)), 1);
        QCOMPARE(server.messageCount(), kRows);
    }
};

KTX_GUI_TEST_MAIN_ROLES(ScheduledRunProcessesTest, runScheduledWindow)
} // namespace tst_scheduled_run_processes

#include "tst_scheduled_run_processes.moc"
