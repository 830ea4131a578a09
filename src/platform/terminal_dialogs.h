#pragma once
// The dialog service of a run without a window: every message box is
// printed to standard error, every question is answered negatively (No,
// Cancel, no file), since nobody is there to answer it.
#include "platform/dialogs.h"

#include <cstdio>
#include <functional>

namespace platform {

class TerminalDialogs final : public UnattendedDialogs {
public:
    MsgResult message(MsgKind kind, const QString& caption, const QString& text,
                      MsgButtons buttons) override;
};

// One line of text on a terminal stream, flushed at once.
void printLine(std::FILE* stream, const QString& text);

// Runs a command of a run without a window with the terminal's dialog
// service installed. A failure the command does not handle is printed to
// standard error ("error: ..."); the result is then `failureCode`, else the
// command's own.
int runOnTerminal(int failureCode, const std::function<int()>& command);

} // namespace platform
