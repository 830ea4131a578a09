// A write killed part-way leaves no temporary file behind: a real process
// (this test program in a second role) writes a large file through the
// atomic writer and is killed with SIGKILL in the middle. Where the file
// system has no unnamed files, what the kill left is removed at the next
// start, but never a temporary that a running writer still holds.
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "test_env.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_atomic_file {

namespace {

constexpr int kChunks = 64; // of 1 MB

// The second role, "--write-forever <path> named|unnamed": writes without end
// (64 MB, then it waits) and says when the write is under way.
int writeForever(int argc, char** argv)
{
    if (argc != 4 || qstrcmp(argv[1], "--write-forever") != 0)
        return -1;
    const QString path = QString::fromLocal8Bit(argv[2]);
    platform::setUnnamedTemporaries(qstrcmp(argv[3], "named") != 0);
    platform::AtomicFileWriter writer(path);
    const QByteArray chunk(1 << 20, 'n');
    for (int i = 0;; ++i) {
        if (i < kChunks)
            writer.write(chunk);
        if (i == 2) {
            std::puts("WRITING");
            std::fflush(stdout);
        }
        ::usleep(20000);
    }
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets a file's times back, as if nothing had changed it for a while.
void age(const QString& path, int seconds = 120)
{
    const timespec then{::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
}

} // namespace

class AtomicFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path() + "/data/"; }

    // A writer under way in its own process.
    void startWriter(QProcess& p, const QString& path, bool named)
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {"--write-forever", path, named ? "named" : "unnamed"});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        QCOMPARE(testing::firstLineOf(p), QByteArray("WRITING"));
    }
    QStringList temporaries() const
    {
        return folderEntries(folder()).filter(QRegularExpression("^\\.clients\\.csv\\.[A-Za-z0-9]{6}$"));
    }
    static void killHard(QProcess& p)
    {
        QCOMPARE(::kill(pid_t(p.processId()), SIGKILL), 0);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    }

private slots:
    void init()
    {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }

    void killedWriteLeavesNoTemporary_data();
    void killedWriteLeavesNoTemporary();
    void namedLeftoversAreRemovedButNotWorkInProgress();
    void commitAfterAFailedWriteThrows_data();
    void commitAfterAFailedWriteThrows();
    void folderThatCannotBeFlushedIsReported();
    void lockIsExclusiveAcrossOpens();
};

void AtomicFileTest::killedWriteLeavesNoTemporary_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("replacing a file") << true;
    QTest::newRow("a new file") << false;
}

void AtomicFileTest::killedWriteLeavesNoTemporary()
{
    QFETCH(bool, existing);
    const QString target = folder() + "clients.csv";
    if (existing)
        testing::writeBytes(target, "old\r\n");
    QProcess writer;
    startWriter(writer, target, false);
    killHard(writer);
    QCOMPARE(folderEntries(folder()), existing ? QStringList{"clients.csv"} : QStringList{});
    if (existing)
        QCOMPARE(testing::readBytes(target), QByteArray("old\r\n"));
}

void AtomicFileTest::namedLeftoversAreRemovedButNotWorkInProgress()
{
    const QString target = folder() + "clients.csv";
    testing::writeBytes(target, "old\r\n");
    // One writer killed, one still writing, both with named temporaries.
    QProcess killed, running;
    startWriter(killed, target, true);
    killHard(killed);
    const QStringList leftover = temporaries();
    QCOMPARE(leftover.size(), 1);
    startWriter(running, target, true);
    auto otherTemporary = [&] {
        QStringList names = temporaries();
        names.removeAll(leftover[0]);
        return names.value(0);
    };
    // Its 64 MB written, it only waits now: nothing touches its file any more.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder() + otherTemporary()).size() == qint64(kChunks) << 20, 60000);
    const QString inProgress = otherTemporary();

    // Names that are not ours, or look like ours and were touched just now.
    const QStringList others = {".clients.csv.swp", "clients.csv.Ab12Cd", ".clients.csv.Ab-2Cd", ".Ab12Cd",
                                ".#clients.csv"};
    for (const QString& name : others) {
        testing::writeBytes(folder() + name, "x");
        age(folder() + name);
    }
    testing::writeBytes(folder() + ".config.dat.Xy34Zw", "fresh");
    age(folder() + leftover[0]);
    age(folder() + inProgress);

    QCOMPARE(platform::removeLeftoverTemporaries(folder()), 1);
    QStringList expected = others + QStringList{"clients.csv", ".config.dat.Xy34Zw", inProgress};
    expected.sort();
    QStringList now = folderEntries(folder());
    now.sort();
    QCOMPARE(now, expected);

    // Once its writer is gone, that one is a leftover too.
    killHard(running);
    age(folder() + inProgress);
    QCOMPARE(platform::removeLeftoverTemporaries(folder()), 1);
    QVERIFY(!QFile::exists(folder() + inProgress));
    QCOMPARE(testing::readBytes(target), QByteArray("old\r\n"));
}

void AtomicFileTest::commitAfterAFailedWriteThrows_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed temporary") << false;
    QTest::newRow("named temporary") << true;
}

// A caller that caught the error of one write and commits anyway gets the
// error again, and the old file stays as it was.
void AtomicFileTest::commitAfterAFailedWriteThrows()
{
    QFETCH(bool, named);
    platform::setUnnamedTemporaries(!named);
    const QString target = folder() + "clients.csv";
    testing::writeBytes(target, "old\r\n");

    platform::AtomicFileWriter writer(target);
    {
        // No file of this process may grow past 64 KB while the limit holds.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        bool failed = false;
        try {
            writer.write(QByteArray(4 << 20, 'x'));
        } catch (const platform::FileError&) {
            failed = true;
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(failed);
    }
    QVERIFY_THROWS_EXCEPTION(platform::FileError, writer.write("more"));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, writer.commit());
    QCOMPARE(testing::readBytes(target), QByteArray("old\r\n"));
    QCOMPARE(folderEntries(folder()), QStringList{"clients.csv"});
    platform::setUnnamedTemporaries(true);
}

// The rename is done, but a crash could still undo it: the commit says so
// instead of passing for a safe write.
void AtomicFileTest::folderThatCannotBeFlushedIsReported()
{
    const QString path = m_dir.filePath(QStringLiteral("flushed.txt"));
    platform::setFolderFlushFailureForTests(EIO);
    QString error;
    try {
        platform::writeFileAtomically(path, "new");
    } catch (const platform::FileError& e) {
        error = e.message();
    }
    platform::setFolderFlushFailureForTests(0);
    QVERIFY2(error.contains(QLatin1String("folder could not be flushed")) && error.contains(path), qPrintable(error));
    QCOMPARE(testing::readBytes(path), QByteArray("new"));
    platform::writeFileAtomically(path, "again"); // and all is well once the folder can be flushed
}

// One holder at a time, even within one process (another open of the file);
// the refused one reads who holds it, and the lock goes with its holder.
void AtomicFileTest::lockIsExclusiveAcrossOpens()
{
    const QString path = m_dir.filePath(QStringLiteral("list.csv.lock"));
    platform::FileLock first;
    QVERIFY(first.tryLock(path, "first holder\n"));
    platform::FileLock second;
    QVERIFY(!second.tryLock(path, "second\n"));
    QCOMPARE(platform::FileLock::readHolder(path), QByteArray("first holder\n"));
    first.unlock();
    QCOMPARE(platform::FileLock::readHolder(path), QByteArray());
    QVERIFY(second.tryLock(path, "second\n"));
    QCOMPARE(platform::FileLock::readHolder(path), QByteArray("second\n"));
}

KTX_TEST_MAIN_ROLES(AtomicFileTest, QCoreApplication, writeForever)
} // namespace tst_atomic_file

#include "tst_atomic_file.moc"
