// The printouts as PDF files, read back with poppler-utils: where the address
// blocks land on the sheet and what they say, the calibration offset, the
// list's pages, date lines, columns and cut cells, the fonts, and the list's
// print button through the print dialog.
#include "customers/customer_store.h"
#include "listing/address_printout.h"
#include "listing/customer_file_list_source.h"
#include "listing/customer_list_columns.h"
#include "listing/gui/list_print.h"
#include "listing/list_print_layout.h"
#include "listing/list_printout.h"
#include "platform/errors.h"
#include "platform/gui/print_fonts.h"
#include "platform/gui/print_preview.h"
#include "platform/gui/print_targets.h"
#include "gui/gui_test_main.h"
#include "gui/screenshots.h"
#include "pdf_reader.h"
#include "scripted_dialogs.h"

#include <QFontMetrics>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace tst_print_pdf {

using listing::AddressLayout;
using listing::RecordRange;
using testing::kPtPerMm;
using testing::PdfDocument;

} // namespace tst_print_pdf
Q_DECLARE_METATYPE(listing::AddressLayout)
namespace tst_print_pdf {

namespace {

constexpr double kMarginPt = 10; // the PDF pages' unprintable margin
constexpr double kDpi = 1200;
constexpr double kHalfMm = 0.5 * kPtPerMm;
// A4 landscape at 1200 dpi with those margins, in pixels.
const platform::PageMetrics kLandscape{13699, 9583, 167, 167, 1200, 1200};

QString record(int n)
{
    return QStringLiteral("%1;1.1.2024;Herr;Name%1;Vor;;;Weg;%1;D;10115;Berlin").arg(n);
}

// A customer file (header and these records) loaded into a store.
struct CustomerFile {
    explicit CustomerFile(const QStringList& records)
    {
        QByteArray bytes = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";
        for (const QString& r : records)
            bytes += r.toUtf8() + "\r\n";
        testing::writeBytes(dir.filePath("clients.csv"), "\xEF\xBB\xBF" + bytes);
        store.load(dir.filePath("clients.csv"));
    }
    static QStringList numbered(int count)
    {
        QStringList out;
        for (int n = 1; n <= count; ++n)
            out << record(n);
        return out;
    }
    QTemporaryDir dir;
    customers::CustomerStore store;
};

// Font metrics as the PDF pages have them (1200 dpi).
QFontMetrics pdfMetrics(const platform::PrintFont& font)
{
    static QPdfWriter probe(QStringLiteral("/dev/null"));
    probe.setResolution(int(kDpi));
    return QFontMetrics(QFont(platform::printQFont(font), &probe));
}

// The line pitch of the address blocks in points.
double blockLineHeightPt()
{
    const QFontMetrics fm = pdfMetrics(listing::addressFont());
    return (fm.ascent() + fm.descent()) * 72.0 / kDpi;
}

// The customer list's layout on an A4 PDF page, as the printout computes it.
listing::ListPrintLayout pdfListLayout(qsizetype rows)
{
    const QFontMetrics fm = pdfMetrics({platform::FontFamily::Sans, 10, false});
    QList<int> widths, samples;
    for (int c = 0; c < listing::kCustomerListColumnCount; ++c) {
        widths << listing::customerListColumns()[c].width;
        const QString sample = listing::customerListPrintSample(c);
        samples << (sample.isEmpty() ? 0 : fm.horizontalAdvance(sample));
    }
    return listing::ListPrintLayout::compute(kLandscape, widths, fm.ascent() + fm.descent(), rows, samples);
}

QString printAddresses(const QTemporaryDir& out, const CustomerFile& file, RecordRange range,
                       AddressLayout layout = AddressLayout::German, QPointF offsetMm = {})
{
    const QString path = out.filePath(QStringLiteral("addresses-%1.pdf").arg(QDateTime::currentMSecsSinceEpoch()));
    platform::PdfFileTarget target(path);
    listing::printAddressBlocks(target, {&file.store, range, layout, offsetMm});
    return path;
}

} // namespace

class PrintPdfTest : public QObject {
    Q_OBJECT

private slots:
    void blocksLandOnTheLabels();
    void blockLayouts_data();
    void blockLayouts();
    void calibrationMovesEveryBlock();
    void listPagesAndDateLines_data();
    void listPagesAndDateLines();
    void listColumnsAndCutCells();
    void listRowsAreLegible();
    void pageRangeOfTheChoice();
    void paperOfTheChoice();
    void failuresSpeakTheWindowsLanguage_data();
    void failuresSpeakTheWindowsLanguage();
    void listTitleAndCaptionsInBothLanguages_data();
    void listTitleAndCaptionsInBothLanguages();
    void fontsAreTheMetricCompatibleOnes();
    void unfinishedOrUnwritableFileLeavesNothing();
    void printButtonGoesThroughThePrintDialog();
    void previewOfTheList_data();
    void previewOfTheList();

private:
    QTemporaryDir m_out;
};

void PrintPdfTest::blocksLandOnTheLabels()
{
    CustomerFile file(CustomerFile::numbered(13));
    const PdfDocument pdf = PdfDocument::read(printAddresses(m_out, file, {1, 13}));
    QCOMPARE(pdf.pages, 2);
    QCOMPARE(pdf.title, QString("Adressen"));
    QCOMPARE(pdf.pageSize, QSizeF(595, 842)); // A4 portrait, as pdfinfo rounds it

    // Record n's block: its column and row; the first line one pitch below
    // the block's top.
    const double lineH = blockLineHeightPt();
    for (int n = 1; n <= 13; ++n) {
        const int page = n <= 12 ? 1 : 2;
        const int slot = (n - 1) % 12;
        const double x = kMarginPt + (slot % 2 ? 129.37 : 32.34) * kPtPerMm;
        const double y = kMarginPt + (31.33 + slot / 2 * 42.33) * kPtPerMm + lineH;
        const auto first = pdf.line(QStringLiteral("Herr Vor Name%1").arg(n), page);
        QVERIFY2(first, qPrintable(QString::number(n)));
        QVERIFY2(qAbs(first->xMin - x) <= kHalfMm, qPrintable(QStringLiteral("%1: x %2, wanted %3").arg(n).arg(first->xMin).arg(x)));
        QVERIFY2(qAbs(first->yMin - y) <= kHalfMm, qPrintable(QStringLiteral("%1: y %2, wanted %3").arg(n).arg(first->yMin).arg(y)));
        // The lines below follow at the pitch.
        const auto second = pdf.line(QStringLiteral("Weg %1").arg(n), page);
        QVERIFY(second);
        QVERIFY(qAbs(second->yMin - first->yMin - lineH) < 0.2);
    }
    QCOMPARE(pdf.lineTexts(2), (QStringList{"Herr Vor Name13", "Weg 13", "D-10115 Berlin"}));
}

void PrintPdfTest::blockLayouts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<AddressLayout>("layout");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("German, company") << "1;;Herr;Meier;Hans;Meier GmbH;;Hauptstr.;5a;D;10115;Berlin"
                                     << AddressLayout::German
                                     << QStringList{"Meier GmbH", "Herr Hans Meier", "Hauptstr. 5a", "D-10115 Berlin"};
    QTest::newRow("German, no country") << "1;;Frau;Kurz;Eva;;;Weg;1;;12345;Berlin" << AddressLayout::German
                                        << QStringList{"Frau Eva Kurz", "Weg 1", "-12345 Berlin"};
    QTest::newRow("UK") << "1;;Mrs.;Brown;Ann;Brown Ltd;;High St;7;uk;SW1A 1AA;London" << AddressLayout::UK
                        << QStringList{"Mrs. Ann Brown", "Brown Ltd", "7 High St", "London", "SW1A 1AA", "UK"};
    QTest::newRow("US without ZIP") << "1;;Mr.;Smith;John;;;Main St;12;usa;;Boston" << AddressLayout::US
                                    << QStringList{"Mr. John Smith", "12 Main St", "Boston,", "USA"};
    QTest::newRow("umlaut country") << "1;;Herr;Huber;Sepp;;;Gasse;3;österreich;1010;Wien" << AddressLayout::US
                                    << QStringList{"Herr Sepp Huber", "3 Gasse", "Wien, 1010", "ÖSTERREICH"};
}

void PrintPdfTest::blockLayouts()
{
    QFETCH(QString, line);
    QFETCH(AddressLayout, layout);
    QFETCH(QStringList, printed);
    CustomerFile file({line});
    const PdfDocument pdf = PdfDocument::read(printAddresses(m_out, file, {1, 1}, layout));
    QCOMPARE(pdf.lineTexts(1), printed);
}

void PrintPdfTest::calibrationMovesEveryBlock()
{
    CustomerFile file(CustomerFile::numbered(12));
    const PdfDocument plain = PdfDocument::read(printAddresses(m_out, file, {1, 12}));
    const QPointF offset(2.5, -1.75);
    const PdfDocument moved = PdfDocument::read(printAddresses(m_out, file, {1, 12}, AddressLayout::German, offset));
    QCOMPARE(moved.lines.size(), plain.lines.size());
    for (int n = 1; n <= 12; ++n) {
        const QString text = QStringLiteral("Herr Vor Name%1").arg(n);
        const auto a = plain.line(text);
        const auto b = moved.line(text);
        QVERIFY(a && b);
        // Exactly the offset, to the printer's pixel (1/1200 inch = 0.06 pt).
        QVERIFY(qAbs(b->xMin - a->xMin - offset.x() * kPtPerMm) < 0.07);
        QVERIFY(qAbs(b->yMin - a->yMin - offset.y() * kPtPerMm) < 0.07);
    }
}

void PrintPdfTest::listPagesAndDateLines_data()
{
    // A4 landscape at 1200 dpi with 10-point margins: PH = 9583, offY = 167,
    // uY = 351.5; the rows are one 10-point line apart.
    const int perPage = pdfListLayout(0).rowsPerPage;
    QVERIFY(perPage > 35 && perPage < 45);
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("exactly two pages") << 2 * perPage << 2;
    QTest::newRow("one row more") << 2 * perPage + 1 << 3;
}

void PrintPdfTest::listPagesAndDateLines()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    CustomerFile file(CustomerFile::numbered(rows));
    const listing::CustomerFileListSource source(file.store, 0);
    const QString path = m_out.filePath(QStringLiteral("list-%1.pdf").arg(rows));
    platform::PdfFileTarget target(path);
    QCOMPARE(listing::PrintListView(target, source, "Kundenliste", "14.02.2013"), pages);

    const PdfDocument pdf = PdfDocument::read(path);
    QCOMPARE(pdf.pages, pages);
    QCOMPARE(pdf.title, QString("Listview Print"));
    QVERIFY(pdf.pageSize.width() > pdf.pageSize.height()); // landscape
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(pdf.line(QStringLiteral("Date: 14.02.2013 Page: %1 / %2").arg(p).arg(pages), p), qPrintable(QString::number(p)));
    // The last row alone on its page, or the page full.
    const auto last = pdf.word(QStringLiteral("Name%1").arg(rows));
    QVERIFY(last);
    QCOMPARE(last->page, pages);
    QCOMPARE(bool(pdf.word(QStringLiteral("Name%1").arg(rows - 1), pages)), rows % pdfListLayout(0).rowsPerPage != 1);
}

void PrintPdfTest::listColumnsAndCutCells()
{
    const QString longName = QStringLiteral("Averyveryverylongnamethatcannotfit");
    CustomerFile file({"7;1.1.2024;Herr;" + longName + ";Vor;;;;;;;"});
    const listing::CustomerFileListSource source(file.store, 0);
    const QString path = m_out.filePath(QStringLiteral("cut.pdf"));
    platform::PdfFileTarget target(path);
    listing::PrintListView(target, source, "Kundenliste", "1.1.2024");

    // Where the columns are on paper: edges in proportion to the default
    // widths, the date column wide enough for a date.
    const listing::ListPrintLayout l = pdfListLayout(1);
    const auto pt = [](int px) { return kMarginPt + px * 72.0 / kDpi; };
    const PdfDocument pdf = PdfDocument::read(path);
    const auto number = pdf.word("7");
    const auto title = pdf.word("Herr");
    const auto first = pdf.word("Vor");
    QVERIFY(number && title && first);
    QVERIFY(qAbs(number->xMin - pt(l.cellTextX(1))) < 0.3);
    QVERIFY(qAbs(title->xMin - pt(l.cellTextX(3))) < 0.3);
    QVERIFY(qAbs(first->xMin - pt(l.cellTextX(5))) < 0.3);

    // The long name ends at a whole letter with an ellipsis, inside its
    // column's inner margin; white paper from there to the next column.
    std::optional<testing::PdfBox> cut;
    for (const testing::PdfBox& w : pdf.words)
        if (w.text.startsWith("Avery"))
            cut = w;
    QVERIFY(cut);
    QVERIFY2(cut->text.endsWith(QChar(0x2026)) && longName.startsWith(cut->text.chopped(1)), qPrintable(cut->text));
    QVERIFY(cut->text.size() > 3);
    QVERIFY(cut->xMax <= pt(l.edges[5] - l.dx) + 0.1);
    const testing::GreyPage page = testing::renderPdfPage(path, 1, 300);
    const double y1 = pt(l.rowTop(1)) + 2;
    const double y2 = pt(l.rowTop(1) + l.lineH) - 1;
    QCOMPARE(page.darkest(pt(l.edges[5] - l.dx) + 0.5, y1, pt(l.edges[5]) - 0.5, y2), 255); // the rule at the edge
    QCOMPARE(page.darkest(pt(l.edges[5]) + 0.5, y1, first->xMin - 0.5, y2), 255);
}

void PrintPdfTest::listRowsAreLegible()
{
    // Rows with descenders, long dates and texts too wide for their cells:
    // no row's box reaches into the next one, every date is printed whole,
    // and page count and page numbers follow from the pitch.
    QStringList lines;
    const int rows = pdfListLayout(0).rowsPerPage + 5;
    for (int n = 1; n <= rows; ++n)
        lines << QStringLiteral("%1;28.12.2024;Frau;Ayşe%1 Ğüneşçiçekliyapılmışgjpqy;Jürgen;"
                                "Pępy & Söhne Großhandelsgesellschaft mbH;;;;;;").arg(n);
    CustomerFile file(lines);
    const listing::CustomerFileListSource source(file.store, 0);
    const QString path = m_out.filePath(QStringLiteral("legible.pdf"));
    platform::PdfFileTarget target(path);
    QCOMPARE(listing::PrintListView(target, source, "Kundenliste", "1.1.2024"), 2);

    const PdfDocument pdf = PdfDocument::read(path);
    QCOMPARE(pdf.pages, 2);
    QVERIFY(pdf.line("Date: 1.1.2024 Page: 2 / 2", 2));
    int dates = 0;
    QList<testing::PdfBox> titles; // one word a row, in the title column
    for (const testing::PdfBox& w : pdf.words) {
        if (w.text == "28.12.2024")
            ++dates;
        if (w.text == "Frau")
            titles << w;
    }
    QCOMPARE(dates, rows);
    QCOMPARE(titles.size(), rows);
    for (qsizetype i = 1; i < titles.size(); ++i) {
        const testing::PdfBox& above = titles[i - 1];
        const testing::PdfBox& below = titles[i];
        if (above.page != below.page)
            continue;
        // The boxes are the font file's unrounded ascent and descent; the
        // pitch is their sum as the 1200 dpi device rounds them, which may
        // come out up to a device pixel (0.06 pt) short.
        QVERIFY2(above.yMax <= below.yMin + 0.1,
                 qPrintable(QStringLiteral("row %1 ends at %2, row %3 begins at %4")
                                .arg(i).arg(above.yMax).arg(i + 1).arg(below.yMin)));
    }
    // The texts too wide for their cells end in a whole character and an
    // ellipsis: what stands before it begins one of the cell's words.
    QStringList cellWords;
    for (const QString& line : std::as_const(lines))
        for (const QString& field : line.split(';'))
            cellWords << field.split(' ');
    // The rows' words only: a caption may be cut the same way ("Anr…").
    const auto inARow = [&](const testing::PdfBox& w) {
        return std::any_of(titles.cbegin(), titles.cend(), [&](const testing::PdfBox& t) {
            return t.page == w.page && qAbs(t.yMin - w.yMin) < 0.5;
        });
    };
    int cut = 0;
    for (const testing::PdfBox& w : pdf.words) {
        if (!w.text.endsWith(QChar(0x2026)) || !inARow(w))
            continue;
        ++cut;
        const QString kept = w.text.chopped(1);
        // Nothing before it: the cut fell after a whole word ("Pępy & …").
        QVERIFY2(kept.isEmpty() || std::any_of(cellWords.cbegin(), cellWords.cend(),
                                                [&](const QString& word) { return word.startsWith(kept); }),
                 qPrintable(w.text));
    }
    QVERIFY(cut >= 2 * rows); // the name and the company of every row
}

void PrintPdfTest::pageRangeOfTheChoice()
{
    // "From 2 to 2" of a three-page list: the second page alone.
    CustomerFile file(CustomerFile::numbered(2 * pdfListLayout(0).rowsPerPage + 1));
    const listing::CustomerFileListSource source(file.store, 0);
    const QString path = m_out.filePath(QStringLiteral("range.pdf"));
    platform::PrintChoice choice = platform::PrintChoice::pdf(path);
    choice.pages = platform::PageRange{2, 2};
    const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(choice, 0);
    QCOMPARE(listing::PrintListView(*target, source, "Kundenliste", "1.1.2024"), 3);
    const PdfDocument pdf = PdfDocument::read(path);
    QCOMPARE(pdf.pages, 1);
    QVERIFY(pdf.line("Date: 1.1.2024 Page: 2 / 3", 1));
    QVERIFY(!pdf.word("Name1"));
    QVERIFY(pdf.word(QStringLiteral("Name%1").arg(pdfListLayout(0).rowsPerPage + 1)));

    // The labels take the range too: page 2 of 13 records is record 13.
    CustomerFile labels(CustomerFile::numbered(13));
    const QString labelPath = m_out.filePath(QStringLiteral("labels-range.pdf"));
    choice.pdfPath = labelPath;
    const std::unique_ptr<platform::PrintTarget> labelTarget = platform::makePrintTarget(choice, 0);
    listing::printAddressBlocks(*labelTarget, {&labels.store, {1, 13}, AddressLayout::German, {}});
    const PdfDocument sheet = PdfDocument::read(labelPath);
    QCOMPARE(sheet.pages, 1);
    QCOMPARE(sheet.lineTexts(1), (QStringList{"Herr Vor Name13", "Weg 13", "D-10115 Berlin"}));
}

void PrintPdfTest::paperOfTheChoice()
{
    // US Letter chosen in the dialog: Letter pages, the blocks at the same
    // place from the printable area's corner.
    CustomerFile file(CustomerFile::numbered(1));
    const QString path = m_out.filePath(QStringLiteral("letter.pdf"));
    platform::PrintChoice choice = platform::PrintChoice::pdf(path);
    choice.paperMm = QSizeF(215.9, 279.4);
    const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(choice, 1);
    listing::printAddressBlocks(*target, {&file.store, {1, 1}, AddressLayout::German, {}});
    const PdfDocument pdf = PdfDocument::read(path);
    QCOMPARE(pdf.pageSize, QSizeF(612, 792));
    const auto first = pdf.line("Herr Vor Name1");
    QVERIFY(first);
    QVERIFY(qAbs(first->xMin - (kMarginPt + 32.34 * kPtPerMm)) <= kHalfMm);
    QVERIFY(qAbs(first->yMin - (kMarginPt + 31.33 * kPtPerMm + blockLineHeightPt())) <= kHalfMm);
}

void PrintPdfTest::failuresSpeakTheWindowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("target"); // pdf, printer, preview
    QTest::addColumn<QString>("message");
    QTest::newRow("PDF, German") << 0 << "pdf" << "Die PDF-Datei \"<path>\" kann nicht geschrieben werden.";
    QTest::newRow("PDF, English") << 1 << "pdf" << "Cannot write the PDF file \"<path>\".";
    QTest::newRow("printer, German") << 0 << "printer" << "Der Drucker \"gone\" ist nicht verfügbar.";
    QTest::newRow("printer, English") << 1 << "printer" << "The printer \"gone\" is not available.";
    QTest::newRow("preview, German") << 0 << "preview" << "Die Vorschau kann nicht gezeichnet werden.";
    QTest::newRow("preview, English") << 1 << "preview" << "The preview cannot be drawn.";
}

void PrintPdfTest::failuresSpeakTheWindowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, target);
    QFETCH(QString, message);
    const QString path = m_out.filePath("no/such/folder.pdf");
    message.replace("<path>", path);
    QPrinter unwritable; // a preview's printer whose output cannot begin
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    unwritable.setOutputFileName(path);
    std::unique_ptr<platform::PrintTarget> t;
    if (target == "pdf")
        t = platform::makePrintTarget(platform::PrintChoice::pdf(path), language);
    else if (target == "printer")
        t = platform::makePrintTarget(platform::PrintChoice::printer("gone"), language);
    else
        t = std::make_unique<platform::BorrowedPrinterTarget>(&unwritable, QMarginsF(), platform::PageRange{}, language);
    try {
        t->beginJob("Adressen", platform::PageOrientation::Portrait);
        QFAIL("the job began");
    } catch (const platform::AppError& e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void PrintPdfTest::listTitleAndCaptionsInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("German") << 0 << "Kundenliste" << QStringList{"KNr", "Datum", "Firmenname", "PLZ"};
    QTest::newRow("English") << 1 << "Client list" << QStringList{"CNo", "Date", "Company", "ZIP"};
}

void PrintPdfTest::listTitleAndCaptionsInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    CustomerFile file(CustomerFile::numbered(3));
    const listing::CustomerFileListSource source(file.store, language);
    const QString path = m_out.filePath(QStringLiteral("lang-%1.pdf").arg(language));
    platform::PdfFileTarget target(path);
    listing::PrintListView(target, source, title, "1.1.2024");
    const PdfDocument pdf = PdfDocument::read(path);
    const auto titleLine = pdf.line(title);
    QVERIFY(titleLine);
    // The usual title starts at 3 uX (uX = 14033 / 21 pixels).
    QVERIFY(qAbs(titleLine->xMin - (kMarginPt + 2005 * 72.0 / kDpi)) < 0.3);
    for (const QString& caption : captions)
        QVERIFY2(pdf.word(caption), qPrintable(caption));
}

void PrintPdfTest::fontsAreTheMetricCompatibleOnes()
{
    CustomerFile file(CustomerFile::numbered(1));
    const QStringList fonts = testing::pdfFontNames(printAddresses(m_out, file, {1, 1}));
    const QString serif = platform::printFontFamily(platform::FontFamily::Serif).remove(' ');
    QVERIFY2(fonts.size() == 1 && fonts[0].contains(serif), qPrintable(fonts.join(',')));
    QVERIFY(serif == "TimesNewRoman" || serif == "LiberationSerif");
    const QString sans = platform::printFontFamily(platform::FontFamily::Sans);
    QVERIFY(sans == "Arial" || sans == "Liberation Sans");
}

void PrintPdfTest::unfinishedOrUnwritableFileLeavesNothing()
{
    const QString path = m_out.filePath("unfinished.pdf");
    {
        platform::PdfFileTarget target(path);
        target.beginJob("Adressen", platform::PageOrientation::Portrait).textOut(0, 0, "x");
    }
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(m_out.path()).entryList({".unfinished*"}, QDir::Hidden | QDir::Files), QStringList());

    platform::PdfFileTarget nowhere(m_out.filePath("no/such/folder.pdf"));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, nowhere.beginJob("Adressen", platform::PageOrientation::Portrait));
    QVERIFY(!QFileInfo::exists(m_out.filePath("no")));
}

void PrintPdfTest::printButtonGoesThroughThePrintDialog()
{
    CustomerFile file(CustomerFile::numbered(60));
    const listing::CustomerFileListSource source(file.store, 1);
    testing::ScriptedDialogs dlg;

    // Cancelled: nothing is printed.
    dlg.expectPrint(std::nullopt);
    listing::printCustomerList(source, "Client list");
    dlg.verify();

    // A PDF file; the dialog's preview draws the same pages.
    const QString path = m_out.filePath("button.pdf");
    const QString previewPath = m_out.filePath("preview.pdf");
    auto& expected = dlg.expectPrintToPdf(path);
    expected.caption = QStringLiteral("Listview Print");
    expected.onPrint = [&](const platform::PrintRequest& request) {
        QCOMPARE(request.orientation, platform::PageOrientation::Landscape);
        QCOMPARE(request.language, 1);
        platform::PdfFileTarget preview(previewPath);
        request.preview(preview);
    };
    listing::printCustomerList(source, "Client list");
    dlg.verify();
    const PdfDocument pdf = PdfDocument::read(path);
    QCOMPARE(pdf.pages, 2);
    QVERIFY(pdf.line("Client list", 1) && pdf.line("Client list", 2));
    QCOMPARE(PdfDocument::read(previewPath).lines.size(), pdf.lines.size());

    // A printer that is not there: the error box, no crash.
    dlg.expectPrint(platform::PrintChoice::printer("no-such-printer"));
    dlg.expectMessageContaining(platform::MsgKind::Error, "no-such-printer");
    listing::printCustomerList(source, "Client list");
}

void PrintPdfTest::previewOfTheList_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("German") << 0 << QStringList{"&Drucken", "&Zurück"};
    QTest::newRow("English") << 1 << QStringList{"&Print", "&Back"};
}

void PrintPdfTest::previewOfTheList()
{
    // The list's preview: its pages as the PDF file has them, counted whole
    // though only the first few are drawn.
    QFETCH(int, language);
    QFETCH(QStringList, buttons);
    CustomerFile file(CustomerFile::numbered(25 * pdfListLayout(0).rowsPerPage));
    const listing::CustomerFileListSource source(file.store, language);
    platform::PrintRequest request;
    request.document = QLatin1String(listing::kListJobTitle);
    request.orientation = platform::PageOrientation::Landscape;
    request.language = language;
    const QString title = language == 0 ? "Kundenliste" : "Client list";
    request.preview = [&](platform::PrintTarget& target) { listing::PrintListView(target, source, title); };
    platform::PrintPreviewWindow w(request, platform::PrintChoice::pdf(m_out.filePath("unused.pdf")));
    w.show();
    QTRY_COMPARE(w.pageCount(), 25);
    QCOMPARE(w.preview()->pageCount(), platform::PrintPreviewWindow::kPagesDrawn);
    QCOMPARE(w.findChild<QPushButton*>("PrintButton")->text(), buttons[0]);
    QCOMPARE(w.findChild<QPushButton*>("BackButton")->text(), buttons[1]);
    testing::saveShot(&w, QStringLiteral("print-preview-%1").arg(language == 0 ? "de" : "en"));
}

KTX_GUI_TEST_MAIN(PrintPdfTest)
} // namespace tst_print_pdf

#include "tst_print_pdf.moc"
