#include "listing/list_print_layout.h"

#include "platform/print_math.h"

#include <algorithm>

namespace listing {

using platform::roundEven;

namespace {

// The widths of the columns on paper: shares of `span` in proportion to the
// widths on screen (equal shares when every width is zero), except that a
// column narrower than it must be takes what it needs and the others share
// the rest. When the page cannot give every column its need, plain shares.
QList<double> columnWidths(const QList<int>& widths, const QList<int>& needs, double span)
{
    const qsizetype n = widths.size();
    QList<bool> fixed(n, false);
    QList<double> out(n, 0.0);
    for (;;) {
        double free = span;
        double total = 0;
        qsizetype open = 0;
        for (qsizetype c = 0; c < n; ++c) {
            if (fixed[c]) {
                free -= needs.value(c);
            } else {
                total += std::max(widths[c], 0);
                ++open;
            }
        }
        if (free < 0 || (open == 0 && n > 0))
            return columnWidths(widths, {}, span);
        bool grew = false;
        for (qsizetype c = 0; c < n; ++c) {
            if (fixed[c]) {
                out[c] = needs.value(c);
                continue;
            }
            out[c] = total > 0 ? std::max(widths[c], 0) / total * free : free / double(open);
            if (out[c] < needs.value(c)) {
                fixed[c] = true;
                grew = true;
            }
        }
        if (!grew)
            return out;
    }
}

} // namespace

ListPrintLayout ListPrintLayout::compute(const platform::PageMetrics& page, const QList<int>& widths,
                                         int lineH, qsizetype rowCount, const QList<int>& minimumTextWidths)
{
    ListPrintLayout l;
    l.pageWidth = page.width;
    l.uY = (page.height + 2.0 * page.offsetY) / 28.215;
    l.uX = (page.width + 2.0 * page.offsetX) / 21.0;
    l.dx = roundEven(0.1 * l.uX);
    l.dy = roundEven(0.1 * l.uY);

    const int right = page.width - roundEven(0.1 * l.uX);
    l.edges.reserve(widths.size() + 1);
    l.edges.append(roundEven(0 * l.uX));
    QList<int> needs;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        const int text = minimumTextWidths.value(c);
        // One pixel more than the text, so that rounding never cuts it.
        needs.append(text > 0 ? text + 2 * l.dx + 1 : 0);
    }
    for (double w : columnWidths(widths, needs, right - l.edges.first()))
        l.edges.append(l.edges.last() + roundEven(w));

    l.top = roundEven(2.5 * l.uY);
    l.lineH = std::max(lineH, 1);
    // A page too small for one row still takes one per page.
    l.rowsPerPage = std::max(roundEven((page.height - 5 * l.uY) / l.lineH), 1);
    l.rowCount = rowCount;
    l.pages = int(std::max<qsizetype>(1, (rowCount + l.rowsPerPage - 1) / l.rowsPerPage));
    return l;
}

int ListPrintLayout::rowsOn(int page) const
{
    const qsizetype before = qsizetype(page - 1) * rowsPerPage;
    return int(std::clamp<qsizetype>(rowCount - before, 0, rowsPerPage));
}

int ListPrintLayout::ruleBottom(int page) const
{
    if (page == pages)
        return top + (rowsOn(page) + 2) * lineH;
    return top + (rowsPerPage + 1) * lineH;
}

int ListPrintLayout::headerRuleY() const
{
    return top + lineH - roundEven(0.05 * uY);
}

int ListPrintLayout::captionX(int column, int captionWidth) const
{
    return edges[column] + (edges[column + 1] - edges[column]) / 2 - captionWidth / 2;
}

int ListPrintLayout::dateLineY() const
{
    return roundEven(0.5 * uY);
}

int ListPrintLayout::dateLineX(int textWidth) const
{
    return pageWidth - roundEven(1.5 * uX) - 2 * (textWidth / 2);
}

int ListPrintLayout::titleY() const
{
    return roundEven(uY);
}

int ListPrintLayout::titleX(int titleWidth, int dateLineX) const
{
    if (dateLineX < (titleWidth + pageWidth) / 2 + roundEven(0.75 * uX))
        return (pageWidth - titleWidth) / 2;
    return roundEven(3 * uX);
}

QString dateLineText(const QString& date, int page, int pages)
{
    return QStringLiteral("Date: %1 Page: %2 / %3").arg(date, QString::number(page), QString::number(pages));
}

} // namespace listing
