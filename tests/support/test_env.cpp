/*
 * Helpers for test programs: dropping root by rerunning the program as user 65534, a private home
 * whose folder variables are set once per process, file read and write helpers, and polling waits
 * that let the event loop or a child process run until a condition holds or time runs out.
 */
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace testing {

// Returns -1 when not root so the caller carries on. Otherwise replaces the process with setpriv
// running this same executable with the same arguments as uid and gid 65534 without supplementary
// groups. It returns 1 only when readlink or execv fails.
int runAsNobody(int argc, char** argv)
{
    if (::geteuid() != 0)
        return -1;
    QList<QByteArray> args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    char self[4096];
    // readlink writes no terminating zero, so the returned length n is used to build the path.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    args << QByteArray(self, n);
    for (int i = 1; i < argc; ++i)
        args << argv[i];
    std::vector<char*> raw;
    for (QByteArray& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    // Buffered stdio output would be lost when execv replaces the process, so it is flushed first.
    std::fflush(nullptr);
    ::execv("/usr/bin/setpriv", raw.data());
    std::perror("setpriv");
    return 1;
}

// HOME, the XDG variables and the program's user and common folders all point into the temporary
// folder; the cache folder is only named, not created, and the runtime folder is the temporary
// root itself.
IsolatedHome::IsolatedHome()
{
    const QString r = m_dir.path();
    QDir(r).mkpath(QStringLiteral("home/.local/share"));
    QDir(r).mkpath(QStringLiteral("home/.config"));
    QDir(r).mkpath(QStringLiteral("common"));
    qputenv("HOME", QFile::encodeName(r + QStringLiteral("/home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/home/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(r + QStringLiteral("/home/.cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(r));
    qputenv("KTXCLIENT_USER_DIR", QFile::encodeName(userDir()));
    qputenv("KTXCLIENT_COMMON_DIR", QFile::encodeName(commonDir()));
}

QString IsolatedHome::userDir() const
{
    return m_dir.path() + QStringLiteral("/home/.local/share/");
}

QString IsolatedHome::commonDir() const
{
    return m_dir.path() + QStringLiteral("/common/");
}

// A single home per process, made on the first call; its environment changes stay for the rest of
// the run.
IsolatedHome& isolatedHome()
{
    static IsolatedHome home;
    return home;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first; a failed open or short write fails the running test
    // without stopping the caller.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write test file ") + path), __FILE__, __LINE__);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file yields empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray firstLineOf(QProcess& process, int ms)
{
    QElapsedTimer waited;
    waited.start();
    // Waits in 200 ms steps until a full line is available, the process stops or ms pass, then
    // returns whatever readLine gives, which may be partial or empty.
    while (!process.canReadLine() && process.state() == QProcess::Running && waited.elapsed() < ms)
        process.waitForReadyRead(200);
    return process.readLine().trimmed();
}

bool waitUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is checked before any wait, so one already true returns at once; false comes
    // only after more than ms have elapsed.
    while (!condition()) {
        if (waited.elapsed() > ms)
            return false;
        // qWait processes events between checks, so signals and timers the condition depends on
        // can fire.
        QTest::qWait(20);
    }
    return true;
}

} // namespace testing
