#include "app/gui/quit_on_signal.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

int g_signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

// Runs on a timer, also inside the nested loops of message boxes: dismisses
// whatever box is open, asks the main window to close once, and dismisses the
// boxes its closing sequence may show.
void startClosing(QPointer<QWidget> mainWindow)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(100);
    auto asked = std::make_shared<bool>(false);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, mainWindow, asked, ticks] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && ++*ticks < 600) {
            modal->close();
            return;
        }
        if (mainWindow && !*asked) {
            *asked = true;
            mainWindow->close();
            return;
        }
        timer->deleteLater();
    });
    timer->start();
}

} // namespace

void closeOnTerminationSignals(QWidget* mainWindow)
{
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, mainWindow);
    QPointer<QWidget> window(mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [window] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &byte, 1);
        startClosing(window);
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

} // namespace app
