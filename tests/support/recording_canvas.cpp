/*
 * Each line or text goes onto the last page as a DrawnOp, tagged with the font set at that moment;
 * fitText truncates with the same made-up character width that textWidth uses.
 */
#include "recording_canvas.h"

#include <algorithm>

namespace testing {

RecordingCanvas::RecordingCanvas(const platform::PageMetrics& metrics)
    : m_metrics(metrics)
{
}

void RecordingCanvas::add(DrawnOp op)
{
    op.font = m_font;
    // pages starts with one empty page, so last() exists before any newPage().
    pages.last().append(op);
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2)
{
    add({DrawnOp::Line, {}, x1, y1, x2, y2, {}});
}

void RecordingCanvas::textOut(int x, int y, const QString& text)
{
    add({DrawnOp::Text, {}, x, y, 0, 0, text});
}

QString RecordingCanvas::fitText(const QString& text, int width)
{
    // With a 10-point regular font (11 pixels a character), a width of 35 fits 3 characters; a
    // negative width counts as 0.
    const int fitting = std::max(width, 0) / charWidth(m_font);
    if (text.size() <= fitting)
        return text;
    // With room for 3, "abcdef" becomes "ab…", so the ellipsis takes the last slot; room for none
    // gives an empty string.
    return fitting == 0 ? QString() : text.left(fitting - 1) + QChar(0x2026);
}

platform::PrintCanvas& RecordingTarget::beginJob(const QString& jobTitle, platform::PageOrientation o)
{
    title = jobTitle;
    orientation = o;
    ++begun;
    return canvas;
}

} // namespace testing
