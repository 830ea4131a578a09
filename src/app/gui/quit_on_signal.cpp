#include "app/gui/quit_on_signal.h"

#include "platform/shutdown.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

int g_signalPipe[2] = {-1, -1};

// Walks the program towards its end, one step per tick. Runs on a timer, so
// it also runs inside the nested loops of boxes, modal windows and long runs.
class Closing : public QObject {
public:
    explicit Closing(QWidget* mainWindow)
        : QObject(qApp), m_main(mainWindow)
    {
        auto* timer = new QTimer(this);
        timer->setInterval(kTickMs);
        connect(timer, &QTimer::timeout, this, &Closing::tick);
        timer->start();
        tick();
    }

private:
    static constexpr int kTickMs = 100;
    // Past this many ticks a window that will not close is hidden, and the
    // program leaves whatever loops are still running.
    static constexpr int kPatientTicks = 50;

    void tick()
    {
        const bool late = ++m_ticks > kPatientTicks;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Closing runs the window's own closing sequence and ends its loop.
            if (late)
                modal->hide();
            else
                modal->close();
            return;
        }
        // A run or a loop below this tick still has to end and write what it did.
        if (!late && (platform::longTaskRunning() || QThread::currentThread()->loopLevel() > 1))
            return;
        if (m_main && m_main->isVisible()) {
            m_main->close();
            if (!late && m_main->isVisible())
                return;
        }
        QCoreApplication::exit(0); // every loop still running returns
        deleteLater();
    }

    QPointer<QWidget> m_main;
    int m_ticks = 0;
};

} // namespace

void closeOnTerminationSignals(QWidget* mainWindow)
{
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, mainWindow);
    QPointer<QWidget> window(mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [window, notifier] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &byte, 1);
        // One closing walk; further signals only find it under way.
        notifier->setEnabled(false);
        new Closing(window);
    });
    platform::requestShutdownOnSignals(g_signalPipe[0]);
}

} // namespace app
