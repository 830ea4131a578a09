#pragma once
// Every command a user starts (a button, a menu item, a shortcut, a choice in
// a box) is connected through onCommand: the handler runs under guarded(), so
// a failure it does not handle ends that command with the error box instead
// of unwinding through Qt's event loop. The build's source check refuses a
// plain connect() to such a signal.
#include "platform/command_guard.h"

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// handler: a member function of receiver, or a callable. It gets the signal's
// arguments when it takes them, none otherwise.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection onCommand(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) -> void {
        guarded([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(args)...>)
                    std::invoke(handler, receiver, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(handler, receiver);
            } else {
                if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                    std::invoke(handler, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(handler);
            }
        });
    });
}

} // namespace platform
