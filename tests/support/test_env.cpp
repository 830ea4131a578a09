#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace testing {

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

IsolatedHome& isolatedHome()
{
    static IsolatedHome home;
    return home;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write test file ") + path), __FILE__, __LINE__);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray firstLineOf(QProcess& process, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && process.state() == QProcess::Running && waited.elapsed() < ms)
        process.waitForReadyRead(200);
    return process.readLine().trimmed();
}

bool waitUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace testing
