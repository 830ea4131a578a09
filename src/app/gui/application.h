#pragma once
// The program's entry: sets up Qt and the dialog service, reads the command
// line, creates the windows and runs until the main window closes.
namespace app {
int runApplication(int argc, char** argv);
}
