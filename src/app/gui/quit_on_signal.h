#pragma once
// When the session ends or the program is told to stop (SIGTERM, SIGINT,
// SIGHUP), it ends within a few seconds whatever is open, the way the
// operator would end it:
//   - the request is noted at once (platform/shutdown.h), so a mailing run
//     stops after its current mail and a blocked transfer gives up;
//   - open menus, message boxes and modal windows are closed, each with its
//     own closing sequence (a window's close stores its settings), and no
//     new question is shown;
//   - once the loops they ran in have ended, the main window closes: unsaved
//     typing is saved as the Yes answer to its close prompt would save it
//     (refused only where saving is, in read-only mode), the customer file
//     and settings are written and the lock is released.
class QWidget;

namespace app {

void closeOnTerminationSignals(QWidget* mainWindow);

} // namespace app
