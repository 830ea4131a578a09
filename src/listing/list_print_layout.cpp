#include "listing/list_print_layout.h"

#include "platform/print_math.h"

#include <algorithm>

namespace listing {

using platform::roundEven;

ListPrintLayout ListPrintLayout::compute(const platform::PageMetrics& page, const QList<int>& widths,
                                         int lineH, qsizetype rowCount)
{
    ListPrintLayout l;
    l.pageWidth = page.width;
    l.uY = (page.height + 2.0 * page.offsetY) / 28.215;
    l.uX = (page.width + 2.0 * page.offsetX) / 21.0;
    l.dx = roundEven(0.1 * l.uX);
    l.dy = roundEven(0.1 * l.uY);

    // Columns share the table's width in proportion to their widths. When
    // every column is zero wide (no share to take) they share it equally.
    double total = 0;
    for (int w : widths)
        total += std::max(w, 0);
    const int right = page.width - roundEven(0.1 * l.uX);
    l.edges.reserve(widths.size() + 1);
    l.edges.append(roundEven(0 * l.uX));
    for (int w : widths) {
        const double share = total > 0 ? std::max(w, 0) / total : 1.0 / double(widths.size());
        l.edges.append(l.edges.last() + roundEven(share * (right - l.edges.first())));
    }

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

QRect ListPrintLayout::cellClip(int column, int j) const
{
    const int left = edges[column] + dx;
    const int right = edges[column + 1] - dx;
    return QRect(left, rowTop(j), right - left, lineH);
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

QRect ListPrintLayout::captionClip(int column) const
{
    const int left = edges[column] + dx;
    const int right = edges[column + 1] - dx;
    return QRect(left, top - dy, right - left, lineH);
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
