#pragma once
// A window background that fades from one colour at the top to another at
// the bottom, painted behind the controls.
#include <QColor>
#include <QPainter>
#include <QWidget>

namespace platform {

inline void paintVerticalGradient(QWidget& window, const QColor& top, const QColor& bottom)
{
    QPainter painter(&window);
    QLinearGradient gradient(0, 0, 0, window.height());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(window.rect(), gradient);
}

} // namespace platform
