// The printouts through a real print service: a cupsd of the test's own with
// PDF printers (cups-pdf), one whose PPD declares a real printer's uneven
// margins (left 6, top 9.88, right 6, bottom 12 mm on A4) and a tray choice,
// one that declares none. The jobs take the same road as a choice in the
// print dialog (choiceFromPrinter, makePrintTarget), and the PDF files the
// printers write are read back.
#include "customers/customer_store.h"
#include "listing/address_printout.h"
#include "listing/address_sheet.h"
#include "listing/customer_file_list_source.h"
#include "listing/list_printout.h"
#include "platform/gui/print_fonts.h"
#include "platform/gui/print_preview.h"
#include "platform/gui/print_targets.h"
#include "platform/gui/qt_dialogs.h"
#include "gui/gui_test_main.h"
#include "pdf_reader.h"
#include "print_service.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace tst_print_cups {

using testing::kPtPerMm;
using testing::PdfDocument;

namespace {

// The uneven printer's margins in points.
const QMarginsF kUnevenMm(6, 9.88, 6, 12);
constexpr double kA4W = 595, kA4H = 842; // the PDF printer's sheet as it writes it

QString record(int n)
{
    return QStringLiteral("%1;1.1.2024;Herr;Name%1;Vor;;;Weg;%1;D;10115;Berlin").arg(n);
}

// The choice the print dialog gives for a printer set up like this.
platform::PrintChoice dialogChoice(const QString& printerName, const std::function<void(QPrinter&)>& setUp = {})
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (setUp)
        setUp(printer);
    return platform::choiceFromPrinter(printer);
}

// The top-left corner of the ink in the part of a page between x1 and x2
// (points).
QPointF inkCorner(const testing::GreyPage& page, double x1, double x2)
{
    const int from = int(x1 * page.dpi / 72);
    const int to = std::min(page.width, int(x2 * page.dpi / 72));
    int left = to, top = page.height;
    for (int y = 0; y < page.height; ++y)
        for (int x = from; x < to; ++x)
            if (page.at(x, y) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return {left * 72.0 / page.dpi, top * 72.0 / page.dpi};
}

} // namespace

class PrintCupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::PrivatePrintService> m_service;
    QTemporaryDir m_dir;
    customers::CustomerStore m_customers;

private slots:
    void initTestCase();
    void cleanupTestCase() { m_service.reset(); }

    void landscapeListKeepsOffThePrintersStrips();
    void labelsStartAtThePrintersOwnArea_data();
    void labelsStartAtThePrintersOwnArea();
    void trayDuplexAndPageRangeReachThePrinter();
    void previewUsesThePrintersPage();
    void dialogOpensOnThePrinterLastUsed();

private:
    QString printList(const platform::PrintChoice& choice);
};

void PrintCupsTest::initTestCase()
{
    m_service = std::make_unique<testing::PrivatePrintService>();
    if (!m_service->failure().isEmpty())
        QSKIP(qPrintable(m_service->failure()));
    // The uneven printer also prints both sides.
    QByteArray uneven = testing::PrivatePrintService::pdfPrinterPpd(kUnevenMm, true);
    uneven.replace("*DefaultImageableArea:",
                   "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 10 AnySetup *Duplex\n"
                   "*DefaultDuplex: None\n*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
                   "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
                   "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n"
                   "*CloseUI: *Duplex\n\n*DefaultImageableArea:");
    testing::writeBytes(m_dir.filePath("uneven.ppd"), uneven);
    testing::writeBytes(m_dir.filePath("even.ppd"), testing::PrivatePrintService::pdfPrinterPpd({}, false));
    QVERIFY2(m_service->addPrinter("Uneven", m_dir.filePath("uneven.ppd")), qPrintable(m_service->failure()));
    QVERIFY2(m_service->addPrinter("NoMargins", m_dir.filePath("even.ppd")), qPrintable(m_service->failure()));
    QVERIFY2(m_service->setDefaultPrinter("NoMargins"), qPrintable(m_service->failure()));
    QTRY_VERIFY_WITH_TIMEOUT(QPrinterInfo::availablePrinterNames().contains("Uneven"), 30000);

    QByteArray file = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                      "zipcode;city;country;telephone;mobilphone;fax\r\n";
    for (int n = 1; n <= 100; ++n)
        file += record(n).toUtf8() + "\r\n";
    testing::writeBytes(m_dir.filePath("clients.csv"), file);
    m_customers.load(m_dir.filePath("clients.csv"));
}

QString PrintCupsTest::printList(const platform::PrintChoice& choice)
{
    const listing::CustomerFileListSource source(m_customers, 0);
    const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(choice, 0);
    listing::PrintListView(*target, source, "Kundenliste", "1.1.2024");
    const QStringList out = m_service->takeOutput();
    return out.size() == 1 ? out.first() : QString();
}

void PrintCupsTest::landscapeListKeepsOffThePrintersStrips()
{
    // The printer turns the landscape pages onto its portrait sheet: no ink in
    // the sheet's unprintable strips, and the table starts right at the
    // bottom strip, where the landscape page's left edge is.
    const QString pdf = printList(dialogChoice("Uneven"));
    QVERIFY(!pdf.isEmpty());
    const PdfDocument doc = PdfDocument::read(pdf);
    QCOMPARE(doc.pageSize, QSizeF(kA4W, kA4H));
    const testing::GreyPage page = testing::renderPdfPage(pdf, 1, 150);
    const double l = kUnevenMm.left() * kPtPerMm, t = kUnevenMm.top() * kPtPerMm;
    const double r = kA4W - kUnevenMm.right() * kPtPerMm, b = kA4H - kUnevenMm.bottom() * kPtPerMm;
    QCOMPARE(page.darkest(0, 0, l - 0.5, kA4H), 255);     // left strip
    QCOMPARE(page.darkest(r + 0.5, 0, kA4W, kA4H), 255);  // right strip
    QCOMPARE(page.darkest(0, 0, kA4W, t - 0.5), 255);     // top strip
    QCOMPARE(page.darkest(0, b + 0.5, kA4W, kA4H), 255);  // bottom strip
    QVERIFY(page.darkest(0, b - 3 * kPtPerMm, kA4W, b - 0.5) < 128); // the table's first column
}

void PrintCupsTest::labelsStartAtThePrintersOwnArea_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QPointF>("cornerMm"); // the printable area's corner on the sheet
    QTest::newRow("uneven margins") << "Uneven" << QPointF(kUnevenMm.left(), kUnevenMm.top());
    QTest::newRow("no margins: from the sheet's corner") << "NoMargins" << QPointF(0, 0);
}

void PrintCupsTest::labelsStartAtThePrintersOwnArea()
{
    QFETCH(QString, printer);
    QFETCH(QPointF, cornerMm);
    const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(dialogChoice(printer), 0);
    listing::printAddressBlocks(*target, {&m_customers, {1, 2}, listing::AddressLayout::German, {}});
    const QStringList out = m_service->takeOutput();
    QCOMPARE(out.size(), 1);
    QCOMPARE(PdfDocument::read(out.first()).pages, 1);
    // The PDF printer's files carry their text in glyph fonts that read back
    // as other characters, so the blocks are found by their ink: the first
    // block's top line ("Herr Vor Name1") starts one line down the block, its
    // capitals' tops below the line's top by the font's ascent less its cap
    // height.
    const testing::GreyPage page = testing::renderPdfPage(out.first(), 1, 300);
    QPdfWriter probe(QStringLiteral("/dev/null"));
    probe.setResolution(1200);
    const QFontMetrics fm(QFont(platform::printQFont(listing::addressFont()), &probe));
    const QFontMetricsF exact(fm);
    const double lineH = (fm.ascent() + fm.descent()) * 72.0 / 1200;
    const double capGap = (exact.ascent() - exact.capHeight()) * 72.0 / 1200;
    const double halfMm = 0.5 * kPtPerMm;
    const QPointF first = inkCorner(page, 0, kA4W / 2);
    const QPointF second = inkCorner(page, kA4W / 2, kA4W);
    const double x = (cornerMm.x() + 32.34) * kPtPerMm;
    const double y = (cornerMm.y() + 31.33) * kPtPerMm + lineH + capGap;
    QVERIFY2(qAbs(first.x() - x) <= halfMm, qPrintable(QStringLiteral("x %1, wanted %2").arg(first.x()).arg(x)));
    QVERIFY2(qAbs(first.y() - y) <= halfMm, qPrintable(QStringLiteral("y %1, wanted %2").arg(first.y()).arg(y)));
    QVERIFY2(qAbs(second.x() - (cornerMm.x() + 129.37) * kPtPerMm) <= halfMm, qPrintable(QString::number(second.x())));
    QVERIFY(qAbs(second.y() - first.y()) <= 0.5);
}

void PrintCupsTest::trayDuplexAndPageRangeReachThePrinter()
{
    // Label sheets through the manual feed, both sides, the second page only.
    const int before = int(m_service->jobOptions().size());
    const platform::PrintChoice choice = dialogChoice("Uneven", [](QPrinter& p) {
        // As the printer's properties in the dialog leave them.
        p.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                     QStringList{"InputSlot", "Manual"});
        p.setDuplex(QPrinter::DuplexLongSide);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
    });
    QCOMPARE(choice.pages, (platform::PageRange{2, 2}));
    const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(choice, 0);
    listing::printAddressBlocks(*target, {&m_customers, {1, 24}, listing::AddressLayout::German, {}});
    const QStringList out = m_service->takeOutput();
    QCOMPARE(out.size(), 1);
    const PdfDocument doc = PdfDocument::read(out.first());
    QCOMPARE(doc.pages, 1);
    // The second sheet's blocks are records 13 to 24: each street line
    // ("Weg" and the house number, two words, the first of three letters)
    // ends in a two-digit number. The letters read back as other characters,
    // their count holds.
    int streetLines = 0;
    for (const testing::PdfBox& line : doc.lines) {
        const QStringList words = line.text.split(' ');
        if (words.size() == 2 && words[0].size() == 3) {
            ++streetLines;
            QCOMPARE(words[1].size(), 2);
        }
    }
    QCOMPARE(streetLines, 12);
    const QStringList options = m_service->jobOptions();
    QCOMPARE(options.size(), before + 1);
    QVERIFY2(options.last().contains("InputSlot=Manual"), qPrintable(options.last()));
    QVERIFY2(options.last().contains("sides=two-sided-long-edge"), qPrintable(options.last()));
    QVERIFY2(!options.last().contains("copies=") || options.last().contains("copies=1"), qPrintable(options.last()));
}

void PrintCupsTest::previewUsesThePrintersPage()
{
    // The preview's page is the job's: the chosen printer's sheet, its
    // printable area turned with the landscape page.
    platform::PrintRequest request;
    request.document = "Listview Print";
    request.orientation = platform::PageOrientation::Landscape;
    int drawnOn = 0;
    platform::PageMetrics seen;
    request.preview = [&](platform::PrintTarget& target) {
        platform::PrintCanvas& c = target.beginJob(request.document, request.orientation);
        seen = c.metrics();
        ++drawnOn;
        target.endJob();
    };
    platform::PrintPreviewWindow preview(request, dialogChoice("Uneven"));
    preview.show();
    QTRY_VERIFY(drawnOn > 0);
    const QMarginsF m = preview.printableMarginsPt() / kPtPerMm;
    QVERIFY(qAbs(m.left() - kUnevenMm.bottom()) < 0.05 && qAbs(m.top() - kUnevenMm.left()) < 0.05);
    QVERIFY(qAbs(m.right() - kUnevenMm.top()) < 0.05 && qAbs(m.bottom() - kUnevenMm.right()) < 0.05);
    // The same area as the printer's own job has.
    platform::PrinterTarget job(dialogChoice("Uneven"), 0);
    platform::PrintCanvas& c = job.beginJob(request.document, request.orientation);
    const platform::PageMetrics printed = c.metrics();
    QCOMPARE(QList<int>({seen.offsetX, seen.offsetY, seen.width, seen.height}),
             QList<int>({printed.offsetX, printed.offsetY, printed.width, printed.height}));
}

void PrintCupsTest::dialogOpensOnThePrinterLastUsed()
{
    // The system's default is NoMargins; the list went to Uneven last time.
    platform::QtDialogs dialogs;
    platform::PrintRequest request;
    request.document = "Listview Print";
    request.orientation = platform::PageOrientation::Landscape;
    request.lastUsed = "Uneven";
    QString shown;
    bool copiesOffered = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (auto* printers = dialog->findChild<QComboBox*>("printers"))
            shown = printers->currentText();
        if (auto* copies = dialog->findChild<QSpinBox*>("copies"))
            copiesOffered = copies->isEnabled();
        dialog->accept();
    });
    const std::optional<platform::PrintChoice> choice = dialogs.choosePrinter(request);
    QCOMPARE(shown, QString("Uneven"));
    QVERIFY(!copiesOffered);
    QVERIFY(choice);
    QCOMPARE(choice->printerName, QString("Uneven"));
    QCOMPARE(choice->remembered(), QString("Uneven"));
}

KTX_GUI_TEST_MAIN(PrintCupsTest)
} // namespace tst_print_cups

#include "tst_print_cups.moc"
