#pragma once
// A print target whose canvas records what is drawn, page by page, with
// simple made-up font metrics: every character of a font of size s points is
// s + 1 pixels wide (s + 3 in bold) and a line is 20·s pixels high. A text too
// wide for its room keeps the characters that fit with "…" after them.
#include "platform/print_canvas.h"

#include <QList>
#include <QString>

namespace testing {

struct DrawnOp {
    enum Kind { Line, Text };
    Kind kind = Text;
    platform::PrintFont font;
    int x = 0, y = 0, x2 = 0, y2 = 0; // a line's ends; a text's corner in x, y
    QString text;
};

class RecordingCanvas final : public platform::PrintCanvas {
public:
    explicit RecordingCanvas(const platform::PageMetrics& metrics);

    QList<QList<DrawnOp>> pages{QList<DrawnOp>()};

    static int charWidth(const platform::PrintFont& font) { return font.pointSize + (font.bold ? 3 : 1); }
    static int lineHeight(const platform::PrintFont& font) { return font.pointSize * 20; }

    platform::PageMetrics metrics() const override { return m_metrics; }
    void setFont(const platform::PrintFont& font) override { m_font = font; }
    platform::PrintFont font() const override { return m_font; }
    int textWidth(const QString& text) override { return int(text.size()) * charWidth(m_font); }
    int textHeight(const QString&) override { return lineHeight(m_font); }
    void line(int x1, int y1, int x2, int y2) override;
    void textOut(int x, int y, const QString& text) override;
    QString fitText(const QString& text, int width) override;
    void newPage() override { pages.append(QList<DrawnOp>()); }
    int pageNumber() const override { return int(pages.size()); }

private:
    void add(DrawnOp op); // in the font of now, on the page of now

    platform::PageMetrics m_metrics;
    platform::PrintFont m_font;
};

class RecordingTarget final : public platform::PrintTarget {
public:
    explicit RecordingTarget(const platform::PageMetrics& metrics)
        : canvas(metrics)
    {
    }
    platform::PrintCanvas& beginJob(const QString& title, platform::PageOrientation orientation) override;
    void endJob() override { ++ended; }

    RecordingCanvas canvas;
    QString title;
    platform::PageOrientation orientation = platform::PageOrientation::Portrait;
    int begun = 0;
    int ended = 0;
};

} // namespace testing
