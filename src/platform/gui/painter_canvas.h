#pragma once
// The print canvas over QPainter, on a printer, a PDF writer or a preview's
// printer. Coordinates are the device's pixels with the origin at the
// printable area's corner, which is where QPainter puts it on paged devices.
#include "platform/print_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <optional>

class QPagedPaintDevice;

namespace platform {

class PainterCanvas final : public PrintCanvas {
public:
    // Begins painting on the device (see isActive()).
    explicit PainterCanvas(QPagedPaintDevice* device);
    ~PainterCanvas() override;

    bool isActive() const { return m_painter.isActive(); }
    // Ends painting: the device finishes its output. False when it failed.
    bool finish();

    PageMetrics metrics() const override { return m_metrics; }
    void setFont(const PrintFont& font) override;
    PrintFont font() const override { return m_font; }
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void textOut(int x, int y, const QString& text) override;
    void textRect(const QRect& clip, int x, int y, const QString& text) override;
    void newPage() override;
    int pageNumber() const override { return m_page; }

private:
    // The part of a text that can show left of `right`.
    QString visiblePart(const QString& text, int x, int right) const;
    // Cuts what is drawn next at `clip`; an empty rectangle draws uncut.
    void clipTo(const QRect& clip);

    QPagedPaintDevice* m_device;
    QPainter m_painter;
    PageMetrics m_metrics;
    PrintFont m_font;
    std::optional<QFontMetrics> m_fontMetrics;
    QRect m_clip; // the painter's clip; empty when it has none
    int m_page = 1;
};

} // namespace platform
