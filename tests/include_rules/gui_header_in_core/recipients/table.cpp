#include "recipients/gui/form_grid.h"
