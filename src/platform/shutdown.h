#pragma once
// The program has been told to end: SIGTERM, SIGINT or SIGHUP (the session
// ends, a service manager stops it, Ctrl+C in a terminal). The request is set
// from the signal handler and read everywhere else:
//   - long loops (a mailing run) end after the item in progress and write
//     what they have done, as their stop button would;
//   - blocking network transfers give up;
//   - the dialog service asks nothing any more; a question whose Yes keeps
//     the operator's work counts as answered Yes (DialogService::askToSave);
//   - the program closes its windows the way the operator would.
namespace platform {

// Async-signal-safe; may be called more than once.
void requestShutdown() noexcept;
bool shutdownRequested() noexcept;

// SIGTERM, SIGINT and SIGHUP request the end from now on instead of killing
// the process at once; each also writes one byte to `notifyFd` when it is
// given (a non-blocking descriptor), to wake up an event loop.
void requestShutdownOnSignals(int notifyFd = -1);

// Marks a loop that ends on its own soon after shutdownRequested() turns true
// (it checks it between items). The closing of the program waits for such a
// loop to end before it closes the main window.
class LongTask {
public:
    LongTask() noexcept;
    ~LongTask();
    LongTask(const LongTask&) = delete;
    LongTask& operator=(const LongTask&) = delete;
};
bool longTaskRunning() noexcept;

} // namespace platform
