#include "customers/gui/product_box.h"

#include "platform/gui/command_connect.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace customers {

ProductBox::ProductBox(QWidget* parent)
    : QComboBox(parent)
{
    // Qt reports moves through the closed box as activations too.
    platform::onCommand(this, &QComboBox::activated, this, [this](int index) {
        if (!m_passingOver)
            emit chosen(index);
    });
}

void ProductBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_passingOver = true;
        QComboBox::keyPressEvent(event);
        m_passingOver = false;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the closed box picks the item it shows; the box itself
        // reports nothing there when the item was reached with the arrows.
        if (!view()->isVisible()) {
            const int index = lineEdit() ? findText(lineEdit()->text(), Qt::MatchFixedString) : currentIndex();
            if (index >= 0) {
                event->accept();
                emit chosen(index);
                return;
            }
        }
        QComboBox::keyPressEvent(event);
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void ProductBox::wheelEvent(QWheelEvent* event)
{
    m_passingOver = true;
    QComboBox::wheelEvent(event);
    m_passingOver = false;
}

} // namespace customers
