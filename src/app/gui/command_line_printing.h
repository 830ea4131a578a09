#pragma once
// Printing into a PDF file without a window (see app/print_command_line.h
// for the command line and the exit codes). Paints on the offscreen platform,
// so it runs without a display.
namespace app {

// Creates its own QGuiApplication; returns the exit code.
int runCommandLinePrinting(int argc, char** argv);

} // namespace app
