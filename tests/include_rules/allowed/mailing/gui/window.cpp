#include "recipients/gui/form_grid.h"
#include <QtWidgets/QWidget>
