#include "platform/gui/painter_canvas.h"

#include "platform/gui/print_fonts.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace platform {

PainterCanvas::PainterCanvas(QPagedPaintDevice* device)
    : m_device(device)
{
    const QPageLayout layout = device->pageLayout();
    m_metrics.dpiX = device->logicalDpiX();
    m_metrics.dpiY = device->logicalDpiY();
    m_metrics.width = device->width();
    m_metrics.height = device->height();
    const QRect full = layout.fullRectPixels(m_metrics.dpiX);
    const QRect paint = layout.paintRectPixels(m_metrics.dpiX);
    m_metrics.offsetX = paint.left() - full.left();
    m_metrics.offsetY = paint.top() - full.top();

    if (m_painter.begin(device)) {
        m_painter.setPen(QPen(Qt::black, 0)); // cosmetic: the device's thinnest line
        setFont(m_font);
    }
}

PainterCanvas::~PainterCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PainterCanvas::finish()
{
    return m_painter.end();
}

void PainterCanvas::setFont(const PrintFont& font)
{
    m_font = font;
    const QFont f(printQFont(font), m_device); // sized for the device's resolution
    m_painter.setFont(f);
    m_fontMetrics.emplace(f, m_device);
}

int PainterCanvas::textWidth(const QString& text)
{
    return m_fontMetrics->horizontalAdvance(text);
}

int PainterCanvas::textHeight(const QString&)
{
    return m_fontMetrics->ascent() + m_fontMetrics->descent();
}

void PainterCanvas::line(int x1, int y1, int x2, int y2)
{
    clipTo({});
    m_painter.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::clipTo(const QRect& clip)
{
    if (clip == m_clip)
        return;
    m_clip = clip;
    if (clip.isEmpty())
        m_painter.setClipping(false);
    else
        m_painter.setClipRect(clip);
}

QString PainterCanvas::visiblePart(const QString& text, int x, int right) const
{
    // A long text (a field of a megabyte, say) is cut to what can reach the
    // right edge before it is laid out: no glyph is narrower than a tenth of
    // the line height.
    const int narrowest = std::max(1, (m_fontMetrics->ascent() + m_fontMetrics->descent()) / 10);
    const qsizetype room = std::max(0, right - x) / narrowest + 2;
    return text.size() > room ? text.left(room) : text;
}

void PainterCanvas::textOut(int x, int y, const QString& text)
{
    clipTo({});
    m_painter.drawText(QPoint(x, y + m_fontMetrics->ascent()), visiblePart(text, x, m_metrics.width));
}

void PainterCanvas::textRect(const QRect& clip, int x, int y, const QString& text)
{
    if (clip.isEmpty() || text.isEmpty())
        return;
    const QString shown = visiblePart(text, x, clip.right() + 1);
    // A text whose ink stays inside the clip's sides needs cutting only at its
    // top and bottom: it shares one band across the page with its neighbours
    // in the row, which spares the device a clip for every cell.
    const QRect ink = m_fontMetrics->boundingRect(shown).translated(x, 0);
    const bool inside = ink.left() >= clip.left() && ink.right() <= clip.right();
    clipTo(inside ? QRect(-m_metrics.offsetX, clip.top(), m_metrics.width + 2 * m_metrics.offsetX + 1, clip.height())
                  : clip);
    m_painter.drawText(QPoint(x, y + m_fontMetrics->ascent()), shown);
}

void PainterCanvas::newPage()
{
    clipTo({});
    m_device->newPage();
    ++m_page;
}

} // namespace platform
