/*
 * Keeps the process-wide shutdown flag and the count of running long tasks in atomics, so the
 * signal handler, requestShutdown() and readers on any thread share them without locks. The
 * handler sets the flag and, once a descriptor is registered, writes one byte to it.
 */
#include "platform/shutdown.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> g_shutdown{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
std::atomic<int> g_longTasks{0};
std::atomic<int> g_notifyFd{-1};

extern "C" void onTerminationSignal(int)
{
    // write() may change errno, and the code the signal interrupted must find it as it was.
    const int saved = errno;
    g_shutdown.store(true);
    if (const int fd = g_notifyFd.load(); fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

void requestShutdown() noexcept
{
    g_shutdown.store(true);
}

bool shutdownRequested() noexcept
{
    return g_shutdown.load();
}

void requestShutdownOnSignals(int notifyFd)
{
    g_notifyFd.store(notifyFd);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

LongTask::LongTask() noexcept
{
    ++g_longTasks;
}

LongTask::~LongTask()
{
    --g_longTasks;
}

bool longTaskRunning() noexcept
{
    return g_longTasks.load() > 0;
}

} // namespace platform
