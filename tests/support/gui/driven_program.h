#pragma once
// The program's windows in a child process of a test, driven as an operator
// would drive them. The test program starts itself again with a role on the
// command line ("<program> <role> <argument>"); that role runs the program
// the way its entry point does (runApplication: the Qt dialog service, the
// signal handling, the windows in their order), and once start-up has run,
// `drive` puts it into a state. The folders come from KTXCLIENT_USER_DIR and
// KTXCLIENT_COMMON_DIR. The child tells the test where it is by printing
// lines (say) that the test reads with testing::firstLineOf.
#include "app/gui/application.h"

#include <QByteArray>

#include <functional>

namespace testing {

using DriveProgram = std::function<void(const QByteArray& argument, const app::Windows& windows)>;

// For KTX_GUI_TEST_MAIN_ROLES: the exit code of the program run in `role`,
// or -1 when the command line names another role.
int runProgramRole(int argc, char** argv, const char* role, const DriveProgram& drive);

// Runs `then` once `condition` holds; looks every 50 ms, also inside the
// loops of open boxes, modal windows and runs.
void when(const std::function<bool()>& condition, const std::function<void()>& then);
// Runs `action` from the event loop, after what is queued now.
void later(const std::function<void()>& action);
// A message box is the modal window on top.
bool messageBoxOpen();
// The operator presses the OK (or default) button of that box.
void acceptMessageBox();
// One line to the test on standard output.
void say(const char* line);

} // namespace testing
