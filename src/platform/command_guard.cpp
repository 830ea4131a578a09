/*
 * Shows an unhandled failure's message in an untitled, Ok-only error box.
 */
#include "platform/command_guard.h"

namespace platform {

void showUnhandledError(const QString& message)
{
    dialogs().message(MsgKind::Error, QString(), message, MsgButtons::Ok);
}

} // namespace platform
