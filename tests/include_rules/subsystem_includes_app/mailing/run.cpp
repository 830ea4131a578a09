#include "app/gui/kunde.h"
