#pragma once
// The program's own icon, built into the program: the windows' title bars
// and the about box show it whether or not the desktop's icon theme has it.
#include <QIcon>

namespace app {
QIcon applicationIcon();
}
