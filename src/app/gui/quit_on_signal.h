#pragma once
// When the session ends or the program is told to stop (SIGTERM, SIGINT,
// SIGHUP), the main window closes the way the operator would close it: open
// message boxes are dismissed first, then its closing sequence runs (so the
// customer file is written and the lock released).
class QWidget;

namespace app {

void closeOnTerminationSignals(QWidget* mainWindow);

} // namespace app
