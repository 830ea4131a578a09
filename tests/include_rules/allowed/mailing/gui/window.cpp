/*
 * Connects a button's click to an empty handler through platform::onCommand.
 */
#include "recipients/gui/form_grid.h"
#include <QtWidgets/QWidget>
void g(QPushButton* b, QObject* o) { platform::onCommand(b, &QPushButton::clicked, o, [] {}); }
