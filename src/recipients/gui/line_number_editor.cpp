/*
 * Draws and edits the text held in a LineBuffer, with the line numbers painted into a Gutter
 * widget that sits in the scroll area's left viewport margin. The vertical scroll bar counts lines
 * and the horizontal one counts pixels. paintEvent and paintGutter both take their first line from
 * the vertical value and draw only what is in sight. Text changes go through the buffer's replace,
 * setFileBytes, setLines, undo or redo and then through edited. edited collapses the selection
 * onto the new caret, resizes the gutter and scroll bars, and emits textChanged. Caret moves that
 * change no text go through moveCaret. The selection is the span between m_anchor and m_caret, in
 * either order.
 */
#include "recipients/gui/line_number_editor.h"

#include "platform/gui/command_connect.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace recipients {

namespace {

// Child widget covering the viewport margin; it holds no state and asks the editor for its width
// and its painting.
class Gutter : public QWidget {
public:
    explicit Gutter(LineNumberEditor* editor)
        : QWidget(editor)
        , m_editor(editor)
    {
    }
    QSize sizeHint() const override { return {m_editor->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->paintGutter(event); }

private:
    LineNumberEditor* m_editor;
};

constexpr int kTextMargin = 4; // between the gutter and the text

// What stands for a character in the view: control characters as their
// picture (U+2400 and on), everything else as it is.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QChar picture(QChar c)
{
    // Tab, 0x09, becomes U+2409; DEL is the one control character outside the 0x2400 + code rule.
    return c.unicode() == 0x7F ? QChar(0x2421) : QChar(char16_t(0x2400 + c.unicode()));
}

bool isWordChar(QChar c)
{
    // The characters a double-click takes as part of a word.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

LineNumberEditor::LineNumberEditor(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    // If the system puts a proportional font in place of Courier New, the system's fixed font is
    // used instead. Every x position is computed as column times one character width, which only
    // fits a fixed-pitch font.
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute no input method events reach inputMethodEvent, and composed
    // characters could not be typed.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_gutter = new Gutter(this);
    updateGutterWidth();
    updateScrollBars();
}

int LineNumberEditor::lineHeight() const
{
    return fontMetrics().lineSpacing();
}

qreal LineNumberEditor::charWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

int LineNumberEditor::visibleLines() const
{
    // At least 1, so paging and the scroll range still work when the viewport is lower than one
    // line.
    return std::max(1, viewport()->height() / lineHeight());
}

int LineNumberEditor::gutterWidth() const
{
    int digits = 1;
    // Counts the digits of the highest line number: 100 000 lines give 6. Never fewer than 3
    // digits are reserved, so a 42-line text gets the same width as a 999-line one.
    for (qsizetype max = std::max<qsizetype>(1, m_buffer.lineCount()); max >= 10; max /= 10)
        ++digits;
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void LineNumberEditor::updateGutterWidth()
{
    // The margin is reset only when the width actually changes, such as when the line count gains
    // a digit.
    if (viewportMargins().left() != gutterWidth())
        setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    // The gutter takes the margin left of the viewport, over the full height of the contents.
    m_gutter->setGeometry(QRect(area.left(), area.top(), gutterWidth(), area.height()));
}

void LineNumberEditor::updateScrollBars()
{
    const int page = visibleLines();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    // Values are top line numbers: with 100 lines and 30 in sight the range is 0 to 70, so the
    // last line can sit at the bottom. A text shorter than the page gets 0 to 0.
    verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, m_buffer.lineCount() - page)));
    // One column is added for the caret behind the longest line's last character, plus the margin
    // on both sides.
    const int textWidth = int(std::ceil(double(m_buffer.widestLine() + 1) * charWidth())) + 2 * kTextMargin;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(int(charWidth()) * 4);
    horizontalScrollBar()->setRange(0, std::max(0, textWidth - viewport()->width()));
}

void LineNumberEditor::setFileBytes(QByteArray fileBytes)
{
    m_buffer.setFileBytes(std::move(fileBytes));
    // The caret goes to the default position, with no selection. The scroll bars are put back to
    // the top left and textChanged is emitted.
    edited({});
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void LineNumberEditor::setPlainText(const QString& text)
{
    m_buffer.setLines(splitTypedText(text));
    edited({});
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

QString LineNumberEditor::toPlainText() const
{
    return m_buffer.text();
}

void LineNumberEditor::clear()
{
    setPlainText(QString());
}

QString LineNumberEditor::selectedText() const
{
    // textBetween takes the two ends in either order, as the anchor may lie after the caret.
    return m_buffer.textBetween(m_anchor, m_caret);
}

void LineNumberEditor::selectAll()
{
    // The anchor goes to the start and the caret to the end, so a later Shift move changes the end
    // of the selection.
    m_anchor = {};
    m_caret = m_buffer.end();
    viewport()->update();
}

void LineNumberEditor::setCursorPosition(TextPos pos, bool keepAnchor)
{
    moveCaret(pos, keepAnchor);
}

void LineNumberEditor::insertText(const QString& text)
{
    // With no selection, anchor and caret are equal and the replace is a plain insert. The caret
    // lands where replace reports the edit ends.
    edited(m_buffer.replace(m_anchor, m_caret, text));
}

void LineNumberEditor::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LineNumberEditor::cut()
{
    if (!hasSelection())
        return;
    // Copies first, while the selection still exists, then removes it.
    copy();
    insertText(QString());
}

void LineNumberEditor::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        insertText(text);
}

void LineNumberEditor::undo()
{
    // An empty result means there was nothing to undo; the caret then stays and textChanged is not
    // emitted.
    if (const std::optional<TextPos> caret = m_buffer.undo())
        edited(*caret);
}

void LineNumberEditor::redo()
{
    if (const std::optional<TextPos> caret = m_buffer.redo())
        edited(*caret);
}

void LineNumberEditor::edited(TextPos caret)
{
    // The anchor is set to the caret, which drops the selection. The remembered Up and Down column
    // is forgotten, because after an edit it no longer belongs to the text.
    m_caret = m_anchor = m_buffer.clamp(caret);
    m_wantedColumn = -1;
    updateGutterWidth();
    updateScrollBars();
    ensureCaretVisible();
    viewport()->update();
    m_gutter->update();
    emit textChanged();
}

void LineNumberEditor::moveCaret(TextPos pos, bool keepAnchor)
{
    // Clamping lets callers pass past-the-end columns: Left at column 0 asks for column max() on
    // the previous line and gets that line's end.
    m_caret = m_buffer.clamp(pos);
    if (!keepAnchor)
        m_anchor = m_caret;
    ensureCaretVisible();
    viewport()->update();
}

void LineNumberEditor::ensureCaretVisible()
{
    QScrollBar* v = verticalScrollBar();
    if (m_caret.line < v->value())
        v->setValue(int(m_caret.line));
    else if (m_caret.line >= v->value() + visibleLines())
        v->setValue(int(m_caret.line - visibleLines() + 1));
    QScrollBar* h = horizontalScrollBar();
    const int x = int(double(m_caret.column) * charWidth()) + kTextMargin;
    // A horizontal jump leaves four characters of room between the caret and the viewport's edge.
    const int margin = int(charWidth() * 4);
    if (x < h->value())
        h->setValue(std::max(0, x - margin));
    else if (x > h->value() + viewport()->width() - margin)
        h->setValue(x - viewport()->width() + margin);
}

TextPos LineNumberEditor::positionAt(const QPoint& point) const
{
    TextPos pos;
    // Negative y, as when dragging above the viewport, counts as the top visible line.
    pos.line = verticalScrollBar()->value() + std::max(0, point.y()) / lineHeight();
    const double x = point.x() + horizontalScrollBar()->value() - kTextMargin;
    // Rounding takes the nearest gap between characters, so a click on a character's right half
    // puts the caret after it.
    pos.column = qsizetype(std::max(0.0, std::round(x / charWidth())));
    return m_buffer.clamp(pos);
}

QRect LineNumberEditor::caretRect() const
{
    const int x = int(double(m_caret.column) * charWidth()) + kTextMargin - horizontalScrollBar()->value();
    const int y = int(m_caret.line - verticalScrollBar()->value()) * lineHeight();
    return {x, y, 1, lineHeight()};
}

void LineNumberEditor::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    const qreal cw = charWidth();
    const int lh = lineHeight();
    const int ascent = fontMetrics().ascent();
    const qsizetype first = verticalScrollBar()->value();
    const qsizetype last = std::min(m_buffer.lineCount(), first + visibleLines() + 1);
    const int hscroll = horizontalScrollBar()->value();
    // Starts one column before the first partly visible one. The +3 in columns covers characters
    // cut off at both edges.
    const qsizetype firstColumn = qsizetype(std::max(0.0, hscroll / cw - 1));
    const qsizetype columns = qsizetype(viewport()->width() / cw) + 3;
    const TextPos selStart = std::min(m_anchor, m_caret);
    const TextPos selEnd = std::max(m_anchor, m_caret);
    const QColor dim = pal.color(QPalette::Disabled, QPalette::Text);
    const auto xOf = [&](qsizetype column) { return kTextMargin - hscroll + column * cw; };

    for (qsizetype i = first; i < last; ++i) {
        const int top = int(i - first) * lh;
        const QString text = m_buffer.line(i);
        // The highlight is filled before the text is drawn, so the text stays readable on top of
        // it.
        if (hasSelection() && i >= selStart.line && i <= selEnd.line) {
            const qsizetype from = i == selStart.line ? selStart.column : 0;
            // A selected line break shows as one character's width.
            const qsizetype to = i == selEnd.line ? selEnd.column : text.size() + 1;
            p.fillRect(QRectF(xOf(from), top, (to - from) * cw, lh),
                       pal.color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        }
        // Only the columns in sight are drawn, in runs of ordinary and of
        // control characters.
        const qsizetype end = std::min(text.size(), firstColumn + columns);
        // "a\tb" is drawn as three runs: a, the tab's picture in grey, then b. Each run starts at
        // its own column's x, so the columns stay aligned.
        qsizetype run = firstColumn;
        while (run < end) {
            const bool control = isControl(text[run]);
            qsizetype stop = run;
            while (stop < end && isControl(text[stop]) == control)
                ++stop;
            QString shown = text.mid(run, stop - run);
            if (control)
                std::transform(shown.begin(), shown.end(), shown.begin(), picture);
            p.setPen(control ? dim : pal.color(QPalette::Text));
            p.drawText(QPointF(xOf(run), top + ascent), shown);
            run = stop;
        }
    }
    // The caret is drawn only with focus; focusInEvent and focusOutEvent repaint so it appears and
    // disappears.
    if (hasFocus())
        p.fillRect(caretRect(), pal.color(QPalette::Text));
}

void LineNumberEditor::paintGutter(QPaintEvent* event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setPen(QColor(120, 120, 120));
    const int lh = lineHeight();
    const qsizetype first = verticalScrollBar()->value();
    // The same first and last lines as paintEvent, so each number sits beside its line; the +1
    // covers a partly visible bottom line.
    const qsizetype last = std::min(m_buffer.lineCount(), first + visibleLines() + 1);
    for (qsizetype i = first; i < last; ++i)
        painter.drawText(0, int(i - first) * lh, m_gutter->width() - 5, lh, Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(i + 1));
}

void LineNumberEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGutterWidth();
    updateScrollBars();
}

// Nothing is moved in pixels. Both painters read the scroll values again, so a full repaint of the
// text and the gutter is enough.
void LineNumberEditor::scrollContentsBy(int, int)
{
    viewport()->update();
    m_gutter->update();
}

bool LineNumberEditor::event(QEvent* event)
{
    // Accepting the override makes the key come back as a KeyPress for this editor instead of
    // firing a window shortcut bound to the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        // The editor's own keys are not the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ours = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)
                          || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo)
                          || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll)
                          || (!key->text().isEmpty() && !isControl(key->text().front())
                              && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (ours) {
            event->accept();
            return true;
        }
    }
    // Tab is taken here because the base event handling uses Tab to move the focus before
    // keyPressEvent would see it.
    if (event->type() == QEvent::KeyPress && !m_tabChangesFocus) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            insertText(QStringLiteral("\t"));
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LineNumberEditor::keyPressEvent(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // The caret and its line length are taken before any move, since every case below measures
    // from them.
    const TextPos at = m_caret;
    const qsizetype length = m_buffer.line(at.line).size();
    const auto upDown = [&](qsizetype lines) {
        // The column is fixed at the first vertical move, so passing a short line does not lose
        // it. Going down from column 20 over a 5-character line to a 30-character line comes back
        // to column 20.
        if (m_wantedColumn < 0)
            m_wantedColumn = at.column;
        const qsizetype wanted = m_wantedColumn;
        moveCaret({std::clamp<qsizetype>(at.line + lines, 0, m_buffer.lineCount() - 1), wanted}, shift);
        m_wantedColumn = wanted;
    };
    switch (e->key()) {
    case Qt::Key_Left:
        // Without Shift, Left on a selection collapses it to its earlier end and Right to its
        // later one, instead of stepping.
        if (hasSelection() && !shift)
            moveCaret(std::min(m_anchor, m_caret), false);
        else
            moveCaret(at.column > 0   ? TextPos{at.line, at.column - 1}
                      : at.line > 0 ? TextPos{at.line - 1, std::numeric_limits<qsizetype>::max()}
                                    : at,
                      shift);
        m_wantedColumn = -1;
        return;
    case Qt::Key_Right:
        if (hasSelection() && !shift)
            moveCaret(std::max(m_anchor, m_caret), false);
        else
            moveCaret(at.column < length                     ? TextPos{at.line, at.column + 1}
                      : at.line + 1 < m_buffer.lineCount() ? TextPos{at.line + 1, 0}
                                                           : at,
                      shift);
        m_wantedColumn = -1;
        return;
    case Qt::Key_Up:
        upDown(-1);
        return;
    case Qt::Key_Down:
        upDown(1);
        return;
    case Qt::Key_PageUp:
        upDown(-visibleLines());
        return;
    case Qt::Key_PageDown:
        upDown(visibleLines());
        return;
    case Qt::Key_Home:
        moveCaret(ctrl ? TextPos{} : TextPos{at.line, 0}, shift);
        m_wantedColumn = -1;
        return;
    case Qt::Key_End:
        moveCaret(ctrl ? m_buffer.end() : TextPos{at.line, length}, shift);
        m_wantedColumn = -1;
        return;
    case Qt::Key_Backspace:
        if (hasSelection())
            insertText(QString());
        else if (at > TextPos{})
            edited(m_buffer.replace(at.column > 0 ? TextPos{at.line, at.column - 1}
                                                  : TextPos{at.line - 1, std::numeric_limits<qsizetype>::max()},
                                    at, QString()));
        return;
    case Qt::Key_Delete:
        if (hasSelection())
            insertText(QString());
        else if (at < m_buffer.end())
            edited(m_buffer.replace(at, at.column < length ? TextPos{at.line, at.column + 1} : TextPos{at.line + 1, 0},
                                    QString()));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertText(QStringLiteral("\n"));
        return;
    default:
        break;
    }
    const QString text = e->text();
    // Only printable text typed without Ctrl or Alt is inserted. Other keys go to the base class.
    if (!text.isEmpty() && !isControl(text.front()) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        insertText(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void LineNumberEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Shift-click keeps the anchor and extends the selection to the click.
    moveCaret(positionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    m_wantedColumn = -1;
}

void LineNumberEditor::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging with the left button held extends the selection from the anchor set by the press.
    if (e->buttons() & Qt::LeftButton)
        moveCaret(positionAt(e->position().toPoint()), true);
}

void LineNumberEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const TextPos at = positionAt(e->position().toPoint());
    const QString text = m_buffer.line(at.line);
    qsizetype from = at.column;
    qsizetype to = at.column;
    // Widens both ways over word characters. On a non-word character nothing is found, and that
    // one character is selected instead.
    while (from > 0 && isWordChar(text[from - 1]))
        --from;
    while (to < text.size() && isWordChar(text[to]))
        ++to;
    if (from == to && to < text.size())
        ++to;
    m_anchor = {at.line, from};
    moveCaret({at.line, to}, true);
}

void LineNumberEditor::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void LineNumberEditor::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

void LineNumberEditor::inputMethodEvent(QInputMethodEvent* e)
{
    // Only committed text is inserted; text still being composed is not shown in the editor.
    if (!e->commitString().isEmpty())
        insertText(e->commitString());
    e->accept();
}

QVariant LineNumberEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // The position and the surrounding text refer to the caret's line alone.
        return int(m_caret.column);
    case Qt::ImSurroundingText:
        return m_buffer.line(m_caret.line);
    case Qt::ImCurrentSelection:
        return selectedText();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void LineNumberEditor::contextMenuEvent(QContextMenuEvent* e)
{
    // Each entry is labelled in the language set by setLanguage, with German for 0.
    const bool german = m_language == 0;
    QMenu menu(this);
    const auto add = [&](const char* de, const char* en, bool enabled, std::function<void()> handler) {
        QAction* action = menu.addAction(QString::fromUtf8(german ? de : en));
        action->setEnabled(enabled);
        platform::onCommand(action, &QAction::triggered, this, std::move(handler));
    };
    add("Rückgängig", "Undo", true, [this] { undo(); });
    add("Wiederholen", "Redo", true, [this] { redo(); });
    menu.addSeparator();
    add("Ausschneiden", "Cut", hasSelection(), [this] { cut(); });
    add("Kopieren", "Copy", hasSelection(), [this] { copy(); });
    // Cut and Copy need a selection, and Paste needs text on the clipboard; the other entries are
    // always enabled.
    add("Einfügen", "Paste", !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    menu.addSeparator();
    add("Alles markieren", "Select all", true, [this] { selectAll(); });
    menu.exec(e->globalPos());
}

} // namespace recipients
