#include "listing/list_printout.h"

#include "listing/list_print_layout.h"
#include "platform/date_format.h"

#include <QDate>

namespace listing {

using platform::FontFamily;
using platform::PrintCanvas;
using platform::PrintFont;

namespace {

constexpr int kCaptionPointSize = 8; // the header of the first page; later pages take the rows' 10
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

    // Bold, 8 point on the first page and the rows' 10 point on every later
    // one. A caption wider than its column is shortened to it, and centred as
    // shortened.
    canvas.setFont(PrintFont{FontFamily::Sans, page == 1 ? kCaptionPointSize : kRowPointSize, true});
    for (int c = 0; c < n; ++c) {
        const QString caption = canvas.fitText(source.columnCaption(c), l.cellTextWidth(c));
        canvas.textOut(l.captionX(c, canvas.textWidth(caption)), l.captionY(), caption);
    }
    const int ruleY = l.headerRuleY();
    canvas.line(l.headerRuleLeft(), ruleY, l.headerRuleRight(), ruleY);

    canvas.setFont(PrintFont{FontFamily::Sans, kDatePointSize, false});
    const QString dateLine = dateLineText(date, page, l.pages);
    const int dateX = l.dateLineX(canvas.textWidth(dateLine));
    canvas.textOut(dateX, l.dateLineY(), dateLine);

    canvas.setFont(PrintFont{FontFamily::Sans, kTitlePointSize, false});
    canvas.textOut(l.titleX(canvas.textWidth(title), dateX), l.titleY(), title);

    canvas.setFont(PrintFont{FontFamily::Sans, kRowPointSize, false});
}

ListPrintLayout layoutFor(PrintCanvas& canvas, const ListPrintSource& source)
{
    QList<int> widths;
    QList<int> samples;
    canvas.setFont(PrintFont{FontFamily::Sans, kRowPointSize, false});
    for (int c = 0; c < source.columnCount(); ++c) {
        widths.append(source.columnWidth(c));
        const QString sample = source.columnSample(c);
        samples.append(sample.isEmpty() ? 0 : canvas.textWidth(sample));
    }
    // The rows' pitch is their font's line height.
    const int lineH = canvas.textHeight(QStringLiteral("dummy"));
    return ListPrintLayout::compute(canvas.metrics(), widths, lineH, source.rowCount(), samples);
}

} // namespace

int PrintListView(platform::PrintTarget& target, const ListPrintSource& source, const QString& title,
                  const QString& date)
{
    PrintCanvas& canvas = target.beginJob(QLatin1String(kListJobTitle), platform::PageOrientation::Landscape);
    const ListPrintLayout l = layoutFor(canvas, source);

    // An empty list leaves its one page blank.
    for (int page = 1; l.rowCount > 0 && page <= l.pages; ++page) {
        if (page > 1)
            canvas.newPage();
        if (!canvas.pageShown())
            continue; // a page outside the pages printed
        drawPageFrame(canvas, l, source, title, date);
        const qsizetype first = l.firstRowOn(page);
        for (int j = 1; j <= l.rowsOn(page); ++j) {
            const int y = l.rowTop(j);
            for (int c = 0; c < l.columnCount(); ++c)
                canvas.textOut(l.cellTextX(c), y, canvas.fitText(source.cellText(first + j - 1, c), l.cellTextWidth(c)));
        }
    }
    target.endJob();
    return l.pages;
}

int PrintListView(platform::PrintTarget& target, const ListPrintSource& source, const QString& title)
{
    return PrintListView(target, source, title, platform::datefmt::formatShortDate(QDate::currentDate()));
}

} // namespace listing
