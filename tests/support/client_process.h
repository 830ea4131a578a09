#pragma once
// The program itself, started as a terminal or a job starts it: without a
// display (no DISPLAY, no WAYLAND_DISPLAY, and a Qt platform that does not
// exist), in a locale of the test's choice.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testing {

struct ClientRun {
    int exitCode = -1; // -1 when it crashed or had to be killed
    QString out;
    QString err;
};

// `extra` adds to or replaces the environment. locale: LC_ALL for the run
// (the other locale variables are removed); empty for none at all, as under cron.
// Starts it that way and returns at once (for a test that kills it).
void startClientWithoutDisplay(QProcess& process, const QStringList& arguments,
                               const QProcessEnvironment& extra = {},
                               const QString& locale = QStringLiteral("de_DE.UTF-8"));

ClientRun runClientWithoutDisplay(const QStringList& arguments, const QProcessEnvironment& extra = {},
                                  const QString& locale = QStringLiteral("de_DE.UTF-8"));

} // namespace testing
