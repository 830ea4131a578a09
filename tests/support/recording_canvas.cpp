#include "recording_canvas.h"

namespace testing {

RecordingCanvas::RecordingCanvas(const platform::PageMetrics& metrics)
    : m_metrics(metrics)
{
}

void RecordingCanvas::add(DrawnOp op)
{
    op.font = m_font;
    pages.last().append(op);
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2)
{
    add({DrawnOp::Line, {}, x1, y1, x2, y2, {}, {}});
}

void RecordingCanvas::textOut(int x, int y, const QString& text)
{
    add({DrawnOp::Text, {}, x, y, 0, 0, text, {}});
}

void RecordingCanvas::textRect(const QRect& clip, int x, int y, const QString& text)
{
    add({DrawnOp::ClippedText, {}, x, y, 0, 0, text, clip});
}

platform::PrintCanvas& RecordingTarget::beginJob(const QString& jobTitle, platform::PageOrientation o)
{
    title = jobTitle;
    orientation = o;
    ++begun;
    return canvas;
}

} // namespace testing
