// The customer list printout's geometry and drawing, on a canvas that
// records what is drawn (made-up font metrics, see recording_canvas.h).
//
// The page: 2000 x 1400 printable pixels, offsets 50 and 5, so
//   uX = (2000 + 100) / 21 = 100, dx = 10, the table ends at 1990;
//   uY = 1410 / 28.215 = 49.97, dy = 5, top = 125;
//   lineH = 200 (the rows' 10 point), rowsPerPage = rnd((1400 - 249.9) / 200) = 6.
#include "listing/list_print_layout.h"
#include "listing/list_printout.h"
#include "platform/print_math.h"
#include "recording_canvas.h"
#include "test_env.h"

namespace tst_list_printout {

using listing::ListPrintLayout;
using platform::FontFamily;
using platform::PageMetrics;
using platform::PrintFont;
using testing::DrawnOp;
using testing::RecordingTarget;

namespace {

const PageMetrics kPage{2000, 1400, 50, 5, 600, 600};
constexpr int kTop = 125;
constexpr int kLineH = 200;
constexpr int kRowsPerPage = 6;

class TableSource final : public listing::ListPrintSource {
public:
    QStringList captions;
    QList<int> widths;
    QList<QStringList> rows; // column 0 first

    int columnCount() const override { return int(captions.size()); }
    QString columnCaption(int c) const override { return captions[c]; }
    int columnWidth(int c) const override { return widths[c]; }
    qsizetype rowCount() const override { return rows.size(); }
    QString cellText(qsizetype r, int c) const override { return c < rows[r].size() ? rows[r][c] : QString(); }
};

TableSource table(int rows)
{
    TableSource s;
    s.captions = {QString(), "KNr", "Name"};
    s.widths = {10, 50, 80};
    for (int r = 1; r <= rows; ++r)
        s.rows.append({QString(), QString::number(r), QStringLiteral("Name%1").arg(r)});
    return s;
}

QList<DrawnOp> opsOf(const QList<DrawnOp>& page, DrawnOp::Kind kind)
{
    QList<DrawnOp> out;
    for (const DrawnOp& op : page)
        if (op.kind == kind)
            out.append(op);
    return out;
}

const DrawnOp* findText(const QList<DrawnOp>& page, const QString& text)
{
    for (const DrawnOp& op : page)
        if (op.kind != DrawnOp::Line && op.text == text)
            return &op;
    return nullptr;
}

} // namespace

class ListPrintoutTest : public QObject {
    Q_OBJECT

private slots:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void unitsAndRows();
    void columnEdgesFollowTheWidths_data();
    void columnEdgesFollowTheWidths();
    void pagesAndDateLines_data();
    void pagesAndDateLines();
    void pageFrame();
    void cellsAreCutAtTheirColumn();
    void titlePlacement_data();
    void titlePlacement();
    void dateLineEndsOnAnEvenWidth();
    void emptyListBeginsAndEndsOnePage();
};

void ListPrintoutTest::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("rounded");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("2.51") << 2.51 << 3;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("157.5") << 157.5 << 158;
}

void ListPrintoutTest::roundsHalvesToEven()
{
    QFETCH(double, x);
    QFETCH(int, rounded);
    QCOMPARE(platform::roundEven(x), rounded);
}

void ListPrintoutTest::unitsAndRows()
{
    const ListPrintLayout l = ListPrintLayout::compute(kPage, {10, 50, 80}, kLineH, 0);
    QCOMPARE(l.uX, 100.0);
    QVERIFY(qAbs(l.uY - 1410 / 28.215) < 1e-9);
    QCOMPARE(l.dx, 10);
    QCOMPARE(l.dy, 5);
    QCOMPARE(l.top, kTop);
    QCOMPARE(l.rowsPerPage, kRowsPerPage);
    QCOMPARE(l.headerRuleY(), kTop + kLineH - 2); // rnd(0.05 uY) = rnd(2.499)
    QCOMPARE(l.dateLineY(), 25);
    QCOMPARE(l.titleY(), 50);

    // 0.1 uX = 10.5 goes to 10, 1.5 uX = 157.5 to 158.
    const ListPrintLayout half = ListPrintLayout::compute({2105, 1400, 50, 5, 600, 600}, {1}, kLineH, 0);
    QCOMPARE(half.uX, 105.0);
    QCOMPARE(half.dx, 10);
    QCOMPARE(half.edges, (QList<int>{0, 2095}));
    QCOMPARE(half.dateLineX(100), 2105 - 158 - 100);

    // A page too small for a row still takes one a page.
    QCOMPARE(ListPrintLayout::compute({2000, 100, 0, 0, 600, 600}, {1}, kLineH, 3).rowsPerPage, 1);
}

void ListPrintoutTest::columnEdgesFollowTheWidths_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("samples"); // widths of texts that must fit whole
    QTest::addColumn<QList<int>>("edges");
    // Shares of 1990 pixels, each rounded on its own.
    QTest::newRow("screen widths") << QList<int>{10, 50, 80} << QList<int>{} << QList<int>{0, 142, 853, 1990};
    QTest::newRow("second column wider") << QList<int>{10, 100, 80} << QList<int>{}
                                         << QList<int>{0, 105, 1152, 1990};
    QTest::newRow("empty first column wider") << QList<int>{20, 50, 80} << QList<int>{}
                                              << QList<int>{0, 265, 928, 1989};
    QTest::newRow("all zero: equal shares") << QList<int>{0, 0} << QList<int>{} << QList<int>{0, 995, 1990};
    QTest::newRow("no columns") << QList<int>{} << QList<int>{} << QList<int>{0};
    // A sample of 900 needs 900 + 2 dx + 1 = 921; the others share the
    // remaining 1069 as 10 : 80.
    QTest::newRow("a date column takes what it needs") << QList<int>{10, 50, 80} << QList<int>{0, 900, 0}
                                                       << QList<int>{0, 119, 1040, 1990};
    QTest::newRow("a need already met changes nothing") << QList<int>{10, 50, 80} << QList<int>{0, 600, 0}
                                                        << QList<int>{0, 142, 853, 1990};
    QTest::newRow("needs beyond the page: plain shares") << QList<int>{10, 50, 80} << QList<int>{0, 3000, 0}
                                                         << QList<int>{0, 142, 853, 1990};
}

void ListPrintoutTest::columnEdgesFollowTheWidths()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, samples);
    QFETCH(QList<int>, edges);
    QCOMPARE(ListPrintLayout::compute(kPage, widths, kLineH, 1, samples).edges, edges);
}

void ListPrintoutTest::pagesAndDateLines_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsOnPages");
    QTest::newRow("one row") << 1 << QList<int>{1};
    QTest::newRow("exactly one page") << kRowsPerPage << QList<int>{kRowsPerPage};
    QTest::newRow("one row more") << kRowsPerPage + 1 << QList<int>{kRowsPerPage, 1};
    QTest::newRow("exactly three pages") << 3 * kRowsPerPage
                                         << QList<int>{kRowsPerPage, kRowsPerPage, kRowsPerPage};
    QTest::newRow("three pages and one") << 3 * kRowsPerPage + 1
                                         << QList<int>{kRowsPerPage, kRowsPerPage, kRowsPerPage, 1};
}

void ListPrintoutTest::pagesAndDateLines()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsOnPages);
    RecordingTarget target(kPage);
    const TableSource source = table(rows);
    const int pages = listing::PrintListView(target, source, "Kundenliste", "14.02.2013");

    QCOMPARE(pages, int(rowsOnPages.size()));
    QCOMPARE(target.canvas.pages.size(), rowsOnPages.size());
    QCOMPARE(target.begun, 1);
    QCOMPARE(target.ended, 1);
    QCOMPARE(target.title, QString("Listview Print"));
    QCOMPARE(target.orientation, platform::PageOrientation::Landscape);
    int row = 0;
    for (int p = 0; p < pages; ++p) {
        const QList<DrawnOp>& page = target.canvas.pages[p];
        const QString dateLine = QStringLiteral("Date: 14.02.2013 Page: %1 / %2").arg(p + 1).arg(pages);
        QVERIFY2(findText(page, dateLine), qPrintable(dateLine));
        // The rows in order, the first at top + lineH.
        for (int j = 1; j <= rowsOnPages[p]; ++j) {
            ++row;
            const DrawnOp* cell = findText(page, QString::number(row));
            QVERIFY(cell);
            QCOMPARE(cell->y, kTop + j * kLineH);
        }
    }
    QCOMPARE(row, rows);
}

void ListPrintoutTest::pageFrame()
{
    RecordingTarget target(kPage);
    const TableSource source = table(kRowsPerPage + 2);
    listing::PrintListView(target, source, "Kundenliste", "14.02.2013");
    const ListPrintLayout l = ListPrintLayout::compute(kPage, source.widths, kLineH, kRowsPerPage + 2);
    QCOMPARE(l.edges, (QList<int>{0, 142, 853, 1990}));

    for (int p = 0; p < 2; ++p) {
        const QList<DrawnOp>& page = target.canvas.pages[p];
        const QList<DrawnOp> lines = opsOf(page, DrawnOp::Line);
        // Rules between the columns only, down to the bottom of a full page's
        // last row, and on the last page (2 rows) one pitch below its last row.
        const int bottom = p == 0 ? kTop + (kRowsPerPage + 1) * kLineH : kTop + (2 + 2) * kLineH;
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QList<int>({lines[0].x, lines[0].y, lines[0].x2, lines[0].y2}), QList<int>({142, kTop, 142, bottom}));
        QCOMPARE(QList<int>({lines[1].x, lines[1].y, lines[1].x2, lines[1].y2}), QList<int>({853, kTop, 853, bottom}));
        // The header rule reaches a cell margin past the outer edges, but
        // not into the strip the printer cannot print on.
        QCOMPARE(QList<int>({lines[2].x, lines[2].y, lines[2].x2, lines[2].y2}),
                 QList<int>({0, kTop + kLineH - 2, 2000, kTop + kLineH - 2}));

        // Captions bold, 8 point on the first page and 10 on the next,
        // centred in their column.
        const DrawnOp* caption = findText(page, "Name");
        QVERIFY(caption);
        const int size = p == 0 ? 8 : 10;
        QCOMPARE(caption->font, (PrintFont{FontFamily::Sans, size, true}));
        const int width = 4 * (size + 3);
        QCOMPARE(caption->x, 853 + (1990 - 853) / 2 - width / 2);
        QCOMPARE(caption->y, kTop - 5);

        // Date line in 8 point, title in 18, rows in 10.
        const DrawnOp* date = findText(page, QStringLiteral("Date: 14.02.2013 Page: %1 / 2").arg(p + 1));
        QCOMPARE(date->font, (PrintFont{FontFamily::Sans, 8, false}));
        QCOMPARE(date->y, 25);
        QCOMPARE(date->x, 2000 - 150 - 28 * 9);
        const DrawnOp* title = findText(page, "Kundenliste");
        QCOMPARE(title->font, (PrintFont{FontFamily::Sans, 18, false}));
        QCOMPARE(QPoint(title->x, title->y), QPoint(300, 50));
    }
    QCOMPARE(findText(target.canvas.pages[0], "Name1")->font, (PrintFont{FontFamily::Sans, 10, false}));
}

void ListPrintoutTest::cellsAreCutAtTheirColumn()
{
    RecordingTarget target(kPage);
    TableSource source = table(0);
    const QString wide(300, QLatin1Char('W'));
    source.captions[1] = QString(100, QLatin1Char('C'));
    source.rows = {{QString(), wide}}; // a short row: its third cell is empty
    listing::PrintListView(target, source, "Kundenliste", "1.1.2024");
    const QList<DrawnOp> cells = [&] {
        QList<DrawnOp> out;
        for (const DrawnOp& op : opsOf(target.canvas.pages[0], DrawnOp::Text))
            if (op.font.pointSize == 10 && !op.font.bold)
                out.append(op);
        return out;
    }();
    QCOMPARE(cells.size(), 3);
    // Left-aligned at the column's edge plus dx; a text wider than the
    // column less its margins (853 - 142 - 20 = 691 pixels, 62 characters of
    // 11) keeps what fits with the ellipsis.
    const int y = kTop + kLineH;
    QCOMPARE(cells[0].text, QString());
    QCOMPARE(cells[1].text, QString(61, QLatin1Char('W')) + QChar(0x2026));
    QCOMPARE(QPoint(cells[1].x, cells[1].y), QPoint(152, y));
    QCOMPARE(cells[2].text, QString());
    // So is a caption (8 point bold, 11 pixels a character), centred as cut.
    const DrawnOp* caption = findText(target.canvas.pages[0], QString(61, QLatin1Char('C')) + QChar(0x2026));
    QVERIFY(caption);
    QCOMPARE(caption->x, 142 + (853 - 142) / 2 - 62 * 11 / 2);
}

void ListPrintoutTest::titlePlacement_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("x");
    // The date line starts at 2000 - 150 - 252 = 1598; a title of n
    // characters is 19 n wide, its centred end plus 0.75 uX (19 n + 2000) / 2 + 75.
    QTest::newRow("usual title: at 3 uX") << 11 << 300;
    QTest::newRow("centred end + 0.75 uX just before the date line") << 55 << 300;
    QTest::newRow("passing the date line: centred") << 56 << (2000 - 56 * 19) / 2;
}

void ListPrintoutTest::titlePlacement()
{
    QFETCH(int, length);
    QFETCH(int, x);
    RecordingTarget target(kPage);
    const QString title(length, QLatin1Char('T'));
    listing::PrintListView(target, table(1), title, "14.02.2013");
    const DrawnOp* drawn = findText(target.canvas.pages[0], title);
    QVERIFY(drawn);
    QCOMPARE(drawn->x, x);
}

void ListPrintoutTest::dateLineEndsOnAnEvenWidth()
{
    // "Date: 1.12.2024 Page: 1 / 1" is 27 characters, 243 pixels: the odd
    // last pixel is dropped.
    RecordingTarget target(kPage);
    listing::PrintListView(target, table(1), "Kundenliste", "1.12.2024");
    const DrawnOp* date = findText(target.canvas.pages[0], "Date: 1.12.2024 Page: 1 / 1");
    QVERIFY(date);
    QCOMPARE(date->x, 2000 - 150 - 242);
}

void ListPrintoutTest::emptyListBeginsAndEndsOnePage()
{
    RecordingTarget target(kPage);
    QCOMPARE(listing::PrintListView(target, table(0), "Kundenliste", "1.1.2024"), 1);
    QCOMPARE(target.begun, 1);
    QCOMPARE(target.ended, 1);
    QCOMPARE(target.canvas.pages.size(), 1);
    QVERIFY(target.canvas.pages[0].isEmpty());
}

KTX_TEST_MAIN(ListPrintoutTest)
} // namespace tst_list_printout

#include "tst_list_printout.moc"
