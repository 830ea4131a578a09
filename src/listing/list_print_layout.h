#pragma once
// Where everything of the customer list printout goes, in device pixels of
// the printable area of a landscape page.
//
// Two units scale the page: uX, a 21st of the paper's width, and uY, a
// 28.215th of its height (the printable extent plus twice the unprintable
// margin). The table starts at the printable area's left edge and ends 0.1 uX
// short of its right edge; its columns share that width in proportion to their
// widths on screen, except that a column whose sample text (a whole date, say)
// would not fit takes the room it needs from the others. Rows are one line of
// the rows' font high; the header row stands at 2.5 uY, the date line at
// 0.5 uY and the title at 1 uY.
#include "platform/print_canvas.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace listing {

struct ListPrintLayout {
    double uX = 0;
    double uY = 0;
    int dx = 0; // inner margins of a cell
    int dy = 0;
    int pageWidth = 0;
    QList<int> edges;     // column c runs from edges[c] to edges[c + 1]
    int top = 0;          // y of the header row
    int lineH = 1;        // line pitch: the height of a line in the rows' font
    int rowsPerPage = 1;
    int pages = 1;
    qsizetype rowCount = 0;

    // widths: the columns' current widths on screen (the empty first column
    // too). minimumTextWidths: per column, the width of a text that must show
    // whole in it (0 or missing: none).
    static ListPrintLayout compute(const platform::PageMetrics& page, const QList<int>& widths,
                                   int lineH, qsizetype rowCount, const QList<int>& minimumTextWidths = {});

    int columnCount() const { return int(edges.size()) - 1; }
    // Rows on a page (1-based); a full page holds rowsPerPage.
    int rowsOn(int page) const;
    // The first row (0-based) printed on a page.
    qsizetype firstRowOn(int page) const { return qsizetype(page - 1) * rowsPerPage; }

    // Row j (1-based) of a page: its top. A cell's text starts at
    // cellTextX and has cellTextWidth, its column less the inner margins.
    int rowTop(int j) const { return top + j * lineH; }
    int cellTextX(int column) const { return edges[column] + dx; }
    int cellTextWidth(int column) const { return edges[column + 1] - edges[column] - 2 * dx; }

    // Vertical rules between the columns run from `top` down to here: the
    // bottom of a full page's last row, and on the last page one line pitch
    // below its last row.
    int ruleBottom(int page) const;
    int headerRuleY() const;
    // The header rule reaches a cell margin past the table's outer edges,
    // but not past the printable area.
    int headerRuleLeft() const { return std::max(edges.first() - dx, 0); }
    int headerRuleRight() const { return std::min(edges.last() + dx, pageWidth); }
    int captionY() const { return top - dy; }
    int captionX(int column, int captionWidth) const; // centred in its column

    int dateLineY() const;
    int dateLineX(int textWidth) const; // the line ends 1.5 uX before the right edge
    int titleY() const;
    // Centred when the date line starts left of the centred title's right end
    // plus 0.75 uX, else at 3 uX.
    int titleX(int titleWidth, int dateLineX) const;
};

// "Date: 14.02.2013 Page: 2 / 5" (the same words in every language).
QString dateLineText(const QString& date, int page, int pages);

} // namespace listing
