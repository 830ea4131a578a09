#pragma once
// The program's entry: sets up Qt and the dialog service, creates the windows
// and runs until the main window closes.
namespace app {
int runApplication(int argc, char** argv);
}
