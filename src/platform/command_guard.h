#pragma once
// Default error handling: a failure that a command does not handle ends the
// command with an error box showing the system's message. The window stays
// open and the program goes on.
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <exception>
#include <new>
#include <utility>

namespace platform {

void showUnhandledError(const QString& message);

// Runs a command; returns false when it ended with an error box.
template <class Command>
bool guarded(Command&& command)
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const AppError& e) {
        showUnhandledError(e.message());
    } catch (const std::bad_alloc&) {
        showUnhandledError(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        showUnhandledError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace platform
