#include "platform/gui/painter_canvas.h"

#include "platform/gui/print_fonts.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>

namespace platform {

namespace {

int pointsToPixels(double points, int dpi)
{
    return int(std::lround(points * dpi / 72.0));
}

// Shaping can move a text's glyphs closer (kerning) but hardly apart: a text
// whose summed character widths leave this much room surely fits.
constexpr double kQuickFitSlack = 0.02;

} // namespace

PainterCanvas::PainterCanvas(QPagedPaintDevice* device, const QMarginsF& marginsPt, PageRange pages)
    : m_device(device)
    , m_pages(pages)
{
    m_metrics.dpiX = device->logicalDpiX();
    m_metrics.dpiY = device->logicalDpiY();
    m_metrics.offsetX = pointsToPixels(marginsPt.left(), m_metrics.dpiX);
    m_metrics.offsetY = pointsToPixels(marginsPt.top(), m_metrics.dpiY);
    m_metrics.width = device->width() - m_metrics.offsetX - pointsToPixels(marginsPt.right(), m_metrics.dpiX);
    m_metrics.height = device->height() - m_metrics.offsetY - pointsToPixels(marginsPt.bottom(), m_metrics.dpiY);
    m_shown = m_pages.contains(1);
    m_deviceHasPage = m_shown;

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
    m_charWidths.fill(-1);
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
    if (!m_shown)
        return;
    const int dx = m_metrics.offsetX;
    const int dy = m_metrics.offsetY;
    m_painter.drawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
}

QString PainterCanvas::visiblePart(const QString& text, int room) const
{
    // A long text (a field of a megabyte, say) is cut to what can fill the
    // room before it is laid out: no glyph is narrower than a tenth of the
    // line height.
    const int narrowest = std::max(1, (m_fontMetrics->ascent() + m_fontMetrics->descent()) / 10);
    const qsizetype chars = std::max(0, room) / narrowest + 2;
    return text.size() > chars ? text.left(chars) : text;
}

void PainterCanvas::textOut(int x, int y, const QString& text)
{
    if (!m_shown || text.isEmpty())
        return;
    m_painter.drawText(QPoint(x + m_metrics.offsetX, y + m_metrics.offsetY + m_fontMetrics->ascent()),
                       visiblePart(text, m_metrics.width - x));
}

double PainterCanvas::quickWidth(const QString& text)
{
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= m_charWidths.size())
            return -1; // combining marks, other scripts, surrogates: shaped for real
        float& w = m_charWidths[u];
        if (w < 0)
            w = float(m_fontMetrics->horizontalAdvance(c));
        sum += w;
    }
    return sum;
}

QString PainterCanvas::fitText(const QString& text, int width)
{
    if (text.isEmpty())
        return text;
    const double quick = quickWidth(text);
    if (quick >= 0 && quick <= width * (1 - kQuickFitSlack))
        return text;
    const QString part = visiblePart(text, width);
    const bool cut = part.size() < text.size();
    if (!cut && m_fontMetrics->horizontalAdvance(text) <= width)
        return text;
    // Cut between whole characters (never inside a surrogate pair or before
    // a combining mark) and ended with an ellipsis.
    return m_fontMetrics->elidedText(cut ? part + QChar(0x2026) : part, Qt::ElideRight, std::max(width, 0));
}

void PainterCanvas::newPage()
{
    ++m_page;
    m_shown = m_pages.contains(m_page);
    if (!m_shown)
        return;
    if (m_deviceHasPage)
        m_device->newPage();
    m_deviceHasPage = true;
}

} // namespace platform
