#include "customers/gui/kunde.h"
#include <QWidget>
