#include "listing/list_printout.h"

#include "listing/list_print_layout.h"
#include "platform/date_format.h"

#include <QDate>

namespace listing {

using platform::FontFamily;
using platform::PrintCanvas;
using platform::PrintFont;

namespace {

constexpr int kCaptionPointSize = 8; // the header of the first page; later pages keep the rows' 10
constexpr int kRowPointSize = 10;
constexpr int kDatePointSize = 8;
constexpr int kTitlePointSize = 18;

// Rules, captions, header rule, date line and title of the page being begun.
void drawPageFrame(PrintCanvas& canvas, const ListPrintLayout& l, const ListPrintSource& source,
                   const QString& title, const QString& date)
{
    const int page = canvas.pageNumber();
    const int n = l.columnCount();
    const int bottom = l.ruleBottom(page);
    for (int c = 1; c < n; ++c)
        canvas.line(l.edges[c], l.top, l.edges[c], bottom);

    // Bold in the size the canvas has now: 8 point on the first page, the
    // rows' 10 point on every later one.
    canvas.setFont(PrintFont{FontFamily::Sans, canvas.font().pointSize, true});
    for (int c = 0; c < n; ++c) {
        const QString caption = source.columnCaption(c);
        canvas.textRect(l.captionClip(c), l.captionX(c, canvas.textWidth(caption)), l.captionY(), caption);
    }
    const int ruleY = l.headerRuleY();
    canvas.line(l.edges.first() - l.dx, ruleY, l.edges.last() + l.dx, ruleY);

    canvas.setFont(PrintFont{FontFamily::Sans, kDatePointSize, false});
    const QString dateLine = dateLineText(date, page, l.pages);
    const int dateX = l.dateLineX(canvas.textWidth(dateLine));
    canvas.textOut(dateX, l.dateLineY(), dateLine);

    canvas.setFont(PrintFont{FontFamily::Sans, kTitlePointSize, false});
    canvas.textOut(l.titleX(canvas.textWidth(title), dateX), l.titleY(), title);

    canvas.setFont(PrintFont{FontFamily::Sans, kRowPointSize, false});
}

} // namespace

int PrintListView(platform::PrintTarget& target, const ListPrintSource& source, const QString& title,
                  const QString& date)
{
    PrintCanvas& canvas = target.beginJob(QLatin1String(kListJobTitle), platform::PageOrientation::Landscape);

    QList<int> widths;
    for (int c = 0; c < source.columnCount(); ++c)
        widths.append(source.columnWidth(c));
    canvas.setFont(PrintFont{FontFamily::Sans, kCaptionPointSize, false});
    const qsizetype rows = source.rowCount();
    const ListPrintLayout l = ListPrintLayout::compute(canvas.metrics(), widths,
                                                       canvas.textHeight(QStringLiteral("dummy")), rows);

    int j = 0; // the row's line on its page
    for (qsizetype r = 0; r < rows; ++r) {
        if (r == 0 || j == l.rowsPerPage) {
            if (r > 0)
                canvas.newPage();
            j = 0;
            drawPageFrame(canvas, l, source, title, date);
        }
        ++j;
        const int y = l.rowTop(j);
        for (int c = 0; c < l.columnCount(); ++c)
            canvas.textRect(l.cellClip(c, j), l.cellTextX(c), y, source.cellText(r, c));
    }
    target.endJob();
    return l.pages;
}

int PrintListView(platform::PrintTarget& target, const ListPrintSource& source, const QString& title)
{
    return PrintListView(target, source, title, platform::datefmt::formatShortDate(QDate::currentDate()));
}

} // namespace listing
