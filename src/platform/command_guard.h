#pragma once
// Default error handling: a failure that a command does not handle ends the
// command with an error box showing the system's message. The window stays
// open and the program goes on.
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace platform {

void showUnhandledError(const QString& message);

// Runs a command; the message of the failure that ended it, nullopt when it
// went through.
template <class Command>
std::optional<QString> failureOf(Command&& command)
{
    try {
        std::forward<Command>(command)();
        return std::nullopt;
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

// Runs a command; returns false when it ended with an error box.
template <class Command>
bool guarded(Command&& command)
{
    if (const std::optional<QString> failure = failureOf(std::forward<Command>(command))) {
        showUnhandledError(*failure);
        return false;
    }
    return true;
}

} // namespace platform
