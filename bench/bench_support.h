#pragma once
// Timing helpers shared by the benchmark programs.
#include "platform/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace bench {

// Milliseconds since the timer started.
inline double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median of several runs, in milliseconds.
template <class F>
double timeMs(F&& f, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

inline double timeCommand(const QString& program, const QStringList& args, int runs)
{
    return timeMs([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, args);
        p.waitForFinished(-1);
    }, runs);
}

// CPU time of this process so far (user and system), in milliseconds: on a
// shared machine less disturbed by the others than the time on the clock.
inline double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

inline double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Memory in use now (resident set), for what a step adds above it.
inline double currentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Writes the data folder in a child process, so its memory is not ours.
inline bool generateFolder(const QString& generator, const QString& folder, int records)
{
    return QProcess::execute(generator, {folder, QString::number(records)}) == 0;
}

// Generates a data folder of `records` customers below a temporary per-user
// folder, and makes that folder and a temporary all-users folder the
// program's folders. The data folder, or an empty text when that failed.
inline QString generateProgramFolders(const QTemporaryDir& tmp, int records)
{
    const QString user = tmp.path() + QStringLiteral("/user");
    const QString common = tmp.path() + QStringLiteral("/common");
    const QString data = user + QStringLiteral("/ktxcstdat");
    QDir().mkpath(common);
    if (!generateFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_customers"), data, records))
        return {};
    platform::folders::setUserAppData(user);
    platform::folders::setCommonAppData(common);
    return data;
}

} // namespace bench
