// Window-test helpers live here as they are needed.
#include "gui/gui_test_main.h"
