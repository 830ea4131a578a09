// The lock file: its two lines, create-only-if-absent, the manual overwrite,
// and reading whatever another copy (or a crash) left behind.
#include "customers/data_lock.h"
#include "platform/date_format.h"
#include "platform/errors.h"
#include "test_env.h"

#include <QDir>

namespace tst_data_lock {

using namespace customers;

class DataLockTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString lock() const { return m_dir.path() + "/tmp.acc"; }
    const QDateTime m_moment{QDate(2024, 3, 14), QTime(10, 15, 32)};

private slots:
    void initTestCase() { platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany)); }
    void init()
    {
        QFile::remove(lock());
        QDir(lock()).removeRecursively();
    }
    void createOnlyIfAbsent();
    void overwriteReplaces();
    void readWhatIsThere_data();
    void readWhatIsThere();
    void unreadableLock();
    void createFailsInMissingFolder();
};

void DataLockTest::createOnlyIfAbsent()
{
    QVERIFY(!lockPresent(lock()));
    QVERIFY(tryCreateLock(lock(), "anna", m_moment));
    QCOMPARE(testing::readBytes(lock()), QByteArray("anna\r\n14.03.2024 10:15:32\r\n"));
    QVERIFY(lockPresent(lock()));
    // The second copy finds it and leaves it as it is.
    QVERIFY(!tryCreateLock(lock(), "bert", m_moment.addSecs(1)));
    QCOMPARE(readLock(lock()).user, QString("anna"));
    QCOMPARE(readLock(lock()).time, QString("14.03.2024 10:15:32"));
}

void DataLockTest::overwriteReplaces()
{
    testing::writeBytes(lock(), "anna\r\nyesterday\r\n");
    overwriteLock(lock(), QString::fromUtf8("Jürgen"), m_moment);
    QCOMPARE(testing::readBytes(lock()), QByteArray("J\xfcrgen\r\n14.03.2024 10:15:32\r\n"));
}

void DataLockTest::readWhatIsThere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("time");
    QTest::newRow("empty") << QByteArray() << "" << "";
    QTest::newRow("name only, blanks trimmed") << QByteArray("  anna \r\n") << "anna" << "";
    QTest::newRow("extra lines ignored") << QByteArray("a\r\nt\r\nmore\r\n") << "a" << "t";
    // Control characters at the ends go with the trimming; the rest is shown as it is.
    QTest::newRow("binary") << QByteArray("\x00\xff\x01\r\n\x81\x9d", 7) << QString(QChar(0xff))
                            << QString(QChar(0x81)) + QChar(0x9d);
}

void DataLockTest::readWhatIsThere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, user);
    QFETCH(QString, time);
    testing::writeBytes(lock(), bytes);
    const LockHolder h = readLock(lock());
    QCOMPARE(h.user, user);
    QCOMPARE(h.time, time);
}

void DataLockTest::unreadableLock()
{
    QDir().mkpath(lock()); // a folder where the lock should be: present, but no file to read
    QVERIFY(lockPresent(lock()));
    QVERIFY(!tryCreateLock(lock(), "anna", m_moment));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, readLock(lock()));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, overwriteLock(lock(), "anna", m_moment));
}

void DataLockTest::createFailsInMissingFolder()
{
    QVERIFY_THROWS_EXCEPTION(platform::FileError,
                             tryCreateLock(m_dir.path() + "/missing/tmp.acc", "anna", m_moment));
}

KTX_TEST_MAIN(DataLockTest)
} // namespace tst_data_lock

#include "tst_data_lock.moc"
