#pragma once
// The product box: an editable drop-down of the catalogue that reports an
// item as chosen only when the operator picks it (a click or Enter in the
// open list, Enter on the box), not when arrow keys or the mouse wheel pass
// over items in the closed box.
#include <QComboBox>

namespace customers {

class ProductBox : public QComboBox {
    Q_OBJECT

public:
    explicit ProductBox(QWidget* parent = nullptr);

signals:
    void chosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_passingOver = false; // arrow keys or the wheel move through the closed box
};

} // namespace customers
