// Two running copies of the program on one data folder: the second works
// read-only while the first holds the lock, writes nothing, and takes the lock
// when the first has closed. Observed from outside through the files.
//
// The first copy is the program itself; the second is the program's windows
// run by this test program in a role (driven_program.h), so that an operator
// can read its lock warning: polling starts only once that box is closed.
#include "gui/driven_program.h"
#include "gui/gui_test_main.h"
#include "platform/date_format.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace tst_two_processes {

namespace {

const QByteArray kCustomers = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                              "zipcode;city;country;telephone;mobilphone;fax\r\n"
                              "1;d;;Alpha\r\n2;d;;Beta\r\n";

// The second copy's role: an operator who reads the lock warning and leaves
// the window open.
int runSecondCopy(int argc, char** argv)
{
    return testing::runProgramRole(argc, argv, "--second-copy", [](const QByteArray&, const app::Windows&) {
        testing::when(testing::messageBoxOpen, [] {
            testing::acceptMessageBox();
            testing::say("WARNING READ");
        });
    });
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

class TwoProcessesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString data() const { return m_dir.path() + "/user/ktxcstdat/"; }
    QString settings() const { return m_dir.path() + "/common/amdata/duvoruza.ini"; }

    void start(QProcess& p, bool second = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "de_DE.UTF-8");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KTXCLIENT_USER_DIR", m_dir.path() + "/user");
        env.insert("KTXCLIENT_COMMON_DIR", m_dir.path() + "/common");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (second)
            p.start(QCoreApplication::applicationFilePath(), {"--second-copy", "-"});
        else
            p.start(KTX_CLIENT_PATH, {"--user-dir", m_dir.path() + "/user", "--common-dir", m_dir.path() + "/common"});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    }
    static void stop(QProcess& p)
    {
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

private slots:
    void secondCopyWaitsForTheLock();
};

void TwoProcessesTest::secondCopyWaitsForTheLock()
{
    platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
    testing::writeBytes(data() + "clients.csv", kCustomers);
    QDir().mkpath(m_dir.path() + "/common");
    const QString lock = data() + "tmp.acc";

    QProcess first;
    start(first);
    QVERIFY(waitFor([&] { return QFile::exists(lock); }, 30000));
    const QByteArray firstLock = testing::readBytes(lock);
    QVERIFY(waitFor([&] { return QFile::exists(settings()); }, 30000));

    // The second copy stores the derived language at start-up, then finds
    // the lock and warns; its operator reads the warning.
    QFile::remove(settings());
    QProcess second;
    start(second, true);
    QCOMPARE(testing::firstLineOf(second), QByteArray("WARNING READ"));
    QVERIFY(QFile::exists(settings()));
    QTest::qWait(1500);
    QCOMPARE(testing::readBytes(lock), firstLock);
    QCOMPARE(testing::readBytes(data() + "clients.csv"), kCustomers);
    QCOMPARE(second.state(), QProcess::Running);

    // The first closes: it writes the file and releases the lock.
    stop(first);
    const QDateTime firstClosed = QDateTime::currentDateTime();
    QVERIFY(!QFile::exists(lock));

    // Within the 20 s poll the second becomes the holder.
    QVERIFY(waitFor([&] { return QFile::exists(lock); }, 40000));
    QTest::qWait(200);
    const QStringList secondLock = QString::fromLocal8Bit(testing::readBytes(lock)).split("\r\n");
    QCOMPARE(secondLock.size(), 3);
    const auto taken = platform::datefmt::parseDateTime(secondLock[1]);
    QVERIFY2(taken, qPrintable(secondLock[1]));
    QVERIFY(*taken >= firstClosed.addSecs(-1));

    stop(second);
    QVERIFY(!QFile::exists(lock));
    QCOMPARE(testing::readBytes(data() + "clients.csv"), kCustomers);
}

KTX_GUI_TEST_MAIN_ROLES(TwoProcessesTest, runSecondCopy)
} // namespace tst_two_processes

#include "tst_two_processes.moc"
