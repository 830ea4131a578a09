// Two running copies of the program on one data folder: the second works
// read-only while the first holds the lock, writes nothing, and takes the lock
// when the first has closed. Observed from outside through the files.
#include "platform/date_format.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace {

const QByteArray kCustomers = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                              "zipcode;city;country;telephone;mobilphone;fax\r\n"
                              "1;d;;Alpha\r\n2;d;;Beta\r\n";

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

    void start(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "de_DE.UTF-8");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

    // The second copy's start-up shows itself by storing the derived language;
    // its lock check follows at once.
    QFile::remove(settings());
    QProcess second;
    start(second);
    QVERIFY(waitFor([&] { return QFile::exists(settings()); }, 30000));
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

KTX_TEST_MAIN(TwoProcessesTest)
#include "tst_two_processes.moc"
