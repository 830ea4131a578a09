#pragma once
// The print canvas over QPainter, on a printer, a PDF writer or a preview's
// printer. The device paints the whole sheet (full-page mode); the canvas
// puts its origin at the corner of the printable area, inside the margins it
// is given, so every target places the printouts the same way.
#include "platform/print_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPainter>

#include <array>
#include <optional>

class QPagedPaintDevice;

namespace platform {

class PainterCanvas final : public PrintCanvas {
public:
    // Begins painting on the device (see isActive()). marginsPt: the strips
    // of the sheet the device cannot print on, in points, in the page's
    // orientation. What is drawn on pages outside `pages` is dropped.
    PainterCanvas(QPagedPaintDevice* device, const QMarginsF& marginsPt, PageRange pages = {});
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
    QString fitText(const QString& text, int width) override;
    void newPage() override;
    int pageNumber() const override { return m_page; }
    bool pageShown() const override { return m_shown; }

private:
    // The part of a text that can show in `room` pixels.
    QString visiblePart(const QString& text, int room) const;
    // The text's width from the widths of its characters, when every one is
    // a simple one whose width is known; -1 otherwise.
    double quickWidth(const QString& text);

    QPagedPaintDevice* m_device;
    QPainter m_painter;
    PageMetrics m_metrics;
    PageRange m_pages;
    PrintFont m_font;
    std::optional<QFontMetrics> m_fontMetrics;
    // Widths of the characters below U+0300 in the font of now; < 0 unknown.
    std::array<float, 0x300> m_charWidths{};
    int m_page = 1;
    bool m_shown = true;       // the page drawn on reaches the device
    bool m_deviceHasPage = false; // the device's page holds a page of the job
};

} // namespace platform
