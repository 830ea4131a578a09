/*
 * Lets a test executable run the real application under a role argument and script it from inside
 * its event loop. runProgramRole hands the application a closure that queues the driving code;
 * when and later schedule later steps on timers, the message-box helpers inspect or accept the
 * active modal box, and say reports progress lines on stdout.
 */
#include "gui/driven_program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace testing {

int runProgramRole(int argc, char** argv, const char* role, const DriveProgram& drive)
{
    // -1 signals that this role was not asked for, so the caller can try another role.
    if (argc != 3 || qstrcmp(argv[1], role) != 0)
        return -1;
    const QByteArray argument = argv[2];
    // The application sees only the program name; the role and its argument stay out of its own
    // argument parsing.
    int programArgc = 1;
    char* programArgv[] = {argv[0], nullptr};
    return app::runApplication(programArgc, programArgv, [drive, argument](const app::Windows& w) {
        // Start-up runs queued once the main window shows; the driving comes after it.
        later([drive, argument, w] { drive(argument, w); });
    });
}

void when(const std::function<bool()>& condition, const std::function<void()>& then)
{
    // Parented to qApp and polled every 50 ms; it stops and deletes itself before calling `then`,
    // so `then` runs once.
    auto* timer = new QTimer(qApp);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, condition, then] {
        if (!condition())
            return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start();
}

void later(const std::function<void()>& action)
{
    // A zero-timeout single shot runs the action once control returns to the event loop, after the
    // events already queued.
    QTimer::singleShot(0, qApp, action);
}

bool messageBoxOpen()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

void acceptMessageBox()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        box->accept();
}

void say(const char* line)
{
    std::printf("%s\n", line);
    // Flushed at once, because stdout into a pipe is buffered and a reading parent would otherwise
    // not see the line in time.
    std::fflush(stdout);
}

} // namespace testing
