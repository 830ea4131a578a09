/*
 * Starts the client binary at KTX_CLIENT_PATH the way a terminal or cron job without a display
 * would: display variables are removed and Qt is pointed at a platform that does not exist.
 * Inherited locale variables are cleared so only the chosen LC_ALL applies.
 * runClientWithoutDisplay builds on startClientWithoutDisplay, waits for the process and collects
 * its exit code and both output streams.
 */
#include "client_process.h"

namespace testing {

void startClientWithoutDisplay(QProcess& p, const QStringList& arguments, const QProcessEnvironment& extra,
                               const QString& locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    // Cleared before LC_ALL is set, so a LANG or LC_TIME from the test runner cannot leak into the
    // run.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QLatin1String(name));
    if (!locale.isEmpty())
        env.insert(QStringLiteral("LC_ALL"), locale);
    // Inserted last, so `extra` overrides anything set above, LC_ALL and QT_QPA_PLATFORM included.
    env.insert(extra);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KTX_CLIENT_PATH), arguments);
}

ClientRun runClientWithoutDisplay(const QStringList& arguments, const QProcessEnvironment& extra,
                                  const QString& locale)
{
    QProcess p;
    startClientWithoutDisplay(p, arguments, extra, locale);
    // 300000 ms is five minutes; a killed process ends with CrashExit, which the return maps to
    // -1.
    if (!p.waitForFinished(300000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace testing
