/*
 * Connects a button's click to an empty lambda directly with QObject::connect.
 */
#include <QPushButton>
void f(QPushButton* b, QObject* o) { QObject::connect(b, &QPushButton::clicked, o, [] {}); }
