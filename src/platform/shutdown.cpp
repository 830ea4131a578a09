#include "platform/shutdown.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> g_shutdown{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
std::atomic<int> g_longTasks{0};

} // namespace

void requestShutdown() noexcept
{
    g_shutdown.store(true);
}

bool shutdownRequested() noexcept
{
    return g_shutdown.load();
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
