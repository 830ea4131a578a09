#pragma once
// A plain-text editor with the line numbers in a gutter on its left, in a
// fixed-pitch font.
#include <QPlainTextEdit>

namespace recipients {

class LineNumberEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineNumberEditor(QWidget* parent = nullptr);
    int gutterWidth() const;
    void paintGutter(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateGutterWidth();
    void updateGutter(const QRect& rect, int dy);

    QWidget* m_gutter = nullptr;
};

} // namespace recipients
