#pragma once
// A plain-text editor with the line numbers in a gutter on its left, in a
// fixed-pitch font, over a LineBuffer: the lines of a file stay exactly as
// they are (a non-breaking space, a CR inside a line), and only the lines in
// sight are decoded and drawn, so a CSV of 100 000 lines opens at once.
// Characters without a picture of their own (CR, tab and other control
// characters) are drawn as a small grey symbol and stay in the text.
//
// The operator types, deletes, pastes, selects with the mouse or the keys,
// copies, cuts and undoes as in any text field.
#include "recipients/line_buffer.h"

#include <QAbstractScrollArea>

namespace recipients {

class LineNumberEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LineNumberEditor(QWidget* parent = nullptr);

    // A file's bytes, its mark included, read by the text-file rule.
    void setFileBytes(QByteArray fileBytes);
    // Text split into lines at LF (a CR before it going with the break).
    void setPlainText(const QString& text);
    // The lines joined by LF.
    QString toPlainText() const;
    const LineBuffer& buffer() const { return m_buffer; }
    void clear();

    QString selectedText() const; // lines joined by LF
    bool hasSelection() const { return m_anchor != m_caret; }
    void selectAll();
    TextPos cursorPosition() const { return m_caret; }
    void setCursorPosition(TextPos pos, bool keepAnchor = false);
    // Replaces the selection (or inserts at the caret).
    void insertText(const QString& text);
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();

    // The language of the context menu: 0 German, any other value English.
    void setLanguage(int language) { m_language = language; }

    // Tab inserts a tab character unless it moves the focus.
    void setTabChangesFocus(bool changes) { m_tabChangesFocus = changes; }
    bool tabChangesFocus() const { return m_tabChangesFocus; }

    int gutterWidth() const;
    void paintGutter(QPaintEvent* event);

signals:
    void textChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int lineHeight() const;
    qreal charWidth() const;
    int visibleLines() const;
    TextPos positionAt(const QPoint& viewportPoint) const;
    QRect caretRect() const;
    void edited(TextPos caret);
    void moveCaret(TextPos pos, bool keepAnchor);
    void ensureCaretVisible();
    void updateScrollBars();
    void updateGutterWidth();

    LineBuffer m_buffer;
    TextPos m_caret;
    TextPos m_anchor;
    qsizetype m_wantedColumn = -1; // the column Up and Down keep to
    bool m_tabChangesFocus = false;
    int m_language = 0;
    QWidget* m_gutter = nullptr;
};

} // namespace recipients
