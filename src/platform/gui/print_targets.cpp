/*
 * Turns a print choice into a paged Qt device with a PainterCanvas on it, for a PDF file, for a
 * printer the target opens itself, or for a printer lent by the preview. PagedDeviceTarget runs
 * every job the same way. beginJob gets the device and its unprintable strips from the subclass's
 * prepare(), and endJob finishes the canvas and then calls finished(). A failure at either end
 * throws AppError with the subclass's failure() text. choiceFromPrinter reads a closed dialog's
 * printer into a PrintChoice, and preparePrinter writes such a choice back onto a printer.
 */
#include "platform/gui/print_targets.h"

#include "platform/atomic_file_device.h"
#include "platform/errors.h"
#include "platform/gui/painter_canvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

namespace platform {

namespace {

// The print service's options as Qt's print dialog leaves them on its printer.
const auto kServiceOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QPageLayout::Orientation qtOrientation(PageOrientation o)
{
    return o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString say(int language, const char16_t* german, const char16_t* english)
{
    // Language 0 picks the German text; every other value picks the English one.
    return QString::fromUtf16(language == 0 ? german : english);
}

} // namespace

// ---- PagedDeviceTarget ----------------------------------------------------

PagedDeviceTarget::PagedDeviceTarget(PageRange pages, int language)
    : m_pages(pages)
    , m_language(language)
{
}

PagedDeviceTarget::~PagedDeviceTarget() = default;

PrintCanvas& PagedDeviceTarget::beginJob(const QString& title, PageOrientation orientation)
{
    const Device d = prepare(title, orientation);
    m_canvas = std::make_unique<PainterCanvas>(d.device, d.marginsPt, m_pages);
    // A canvas that could not start painting is released before the throw, so jobRunning() is
    // false and no destructor has a job to abort.
    if (!m_canvas->isActive()) {
        m_canvas.reset();
        throw AppError(failure());
    }
    return *m_canvas;
}

void PagedDeviceTarget::dropJob()
{
    m_canvas.reset();
}

void PagedDeviceTarget::endJob()
{
    // With no running job, because none was begun or it was dropped, ending is a no-op rather than
    // an error.
    if (!m_canvas)
        return;
    // Read before finish() and the reset destroy the canvas; the count includes pages the range
    // left out.
    m_jobPages = m_canvas->pageNumber();
    const bool ok = m_canvas->finish();
    // The canvas goes before any throw, so a failed job counts as ended and PrinterTarget's
    // destructor does not abort it.
    m_canvas.reset();
    if (!ok)
        throw AppError(failure());
    // Reached only after the device finished; for a PDF this is where the file is committed.
    finished();
}

QMarginsF preparePdfPage(QPagedPaintDevice& device, const QSizeF& paperMm, PageOrientation orientation)
{
    const QPageSize paper = paperMm.isEmpty() ? QPageSize(QPageSize::A4) : QPageSize(paperMm, QPageSize::Millimeter);
    QPageLayout layout(paper, qtOrientation(orientation), QMarginsF(), QPageLayout::Point);
    // Full-page mode puts the origin at the paper's corner, so the returned strips, not the
    // layout's zero margins, decide where the canvas draws.
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
    // Every PDF page gets the same fixed 10-point strip on each side, whatever the paper or
    // orientation.
    return QMarginsF(10, 10, 10, 10);
}

// ---- PdfFileTarget --------------------------------------------------------

struct PdfFileTarget::Output {
    explicit Output(const QString& path)
        : file(path)
        , writer(&file)
    {
    }
    // file is declared before writer, so it is built first and destroyed last, and the writer
    // never outlives the device it writes into.
    AtomicFileDevice file;
    QPdfWriter writer;
};

PdfFileTarget::PdfFileTarget(const QString& path, const QSizeF& paperMm, PageRange pages, int language)
    : PagedDeviceTarget(pages, language)
    , m_path(path)
    , m_paperMm(paperMm)
{
}

PdfFileTarget::~PdfFileTarget()
{
    // The canvas is destroyed while m_output still exists, so painting ends before the writer and
    // its temporary file are released.
    dropJob(); // the temporary file goes with the output
}

PagedDeviceTarget::Device PdfFileTarget::prepare(const QString& title, PageOrientation orientation)
{
    try {
        // A new Output is made for each job; a FileError from opening it keeps its own message
        // under this target's failure text.
        m_output = std::make_unique<Output>(m_path);
    } catch (const FileError& e) { // a folder that takes no file
        throw FileError(failure() + QLatin1Char('\n') + e.message());
    }
    QPdfWriter& w = m_output->writer;
    w.setTitle(title);
    w.setCreator(QStringLiteral("ktxclient"));
    w.setResolution(1200);
    return {&w, preparePdfPage(w, m_paperMm, orientation)};
}

void PdfFileTarget::finished()
{
    try {
        // If commit() throws, the output is released before the rethrow, and the error carries
        // both messages.
        m_output->file.commit();
    } catch (const FileError& e) {
        m_output.reset();
        throw FileError(failure() + QLatin1Char('\n') + e.message());
    }
    m_output.reset();
}

QString PdfFileTarget::failure() const
{
    return say(language(), u"Die PDF-Datei \"%1\" kann nicht geschrieben werden.",
               u"Cannot write the PDF file \"%1\".")
        .arg(m_path);
}

// ---- PrinterTarget --------------------------------------------------------

PrintChoice choiceFromPrinter(const QPrinter& printer)
{
    PrintChoice choice = printer.outputFormat() == QPrinter::PdfFormat ? PrintChoice::pdf(printer.outputFileName())
                                                                       : PrintChoice::printer(printer.printerName());
    choice.paperMm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    // Only an explicit range with a start page becomes pages, so pages 3 to 5 give {3, 5}. Current
    // Page gives page 1; otherwise the choice keeps the pages it was built with.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        choice.pages = PageRange{printer.fromPage(), printer.toPage()};
    else if (printer.printRange() == QPrinter::CurrentPage)
        choice.pages = PageRange{1, 1};
    // A PDF choice leaves duplex, colour, paper source, resolution and service options unset.
    if (choice.kind == PrintChoice::Kind::Printer) {
        choice.duplex = int(printer.duplex());
        choice.colorMode = int(printer.colorMode());
        choice.paperSource = int(printer.paperSource());
        choice.resolution = printer.resolution();
        // The printer's own options (tray, pages per sheet, odd or even
        // pages...) that the dialog hands to the print service.
        if (QPrintEngine* engine = const_cast<QPrinter&>(printer).printEngine())
            choice.printerOptions = engine->property(kServiceOptions).toStringList();
    }
    return choice;
}

QMarginsF preparePrinter(QPrinter& printer, const PrintChoice& choice, const QString& title,
                         PageOrientation orientation)
{
    printer.setPrinterName(choice.printerName);
    // Each setting is applied only when the choice holds it, so the printer keeps its own defaults
    // for the rest.
    if (!choice.paperMm.isEmpty())
        printer.setPageSize(QPageSize(choice.paperMm, QPageSize::Millimeter));
    if (choice.duplex)
        printer.setDuplex(QPrinter::DuplexMode(*choice.duplex));
    if (choice.colorMode)
        printer.setColorMode(QPrinter::ColorMode(*choice.colorMode));
    if (choice.paperSource)
        printer.setPaperSource(QPrinter::PaperSource(*choice.paperSource));
    if (choice.resolution > 0)
        printer.setResolution(choice.resolution);
    if (!choice.printerOptions.isEmpty())
        printer.printEngine()->setProperty(kServiceOptions, choice.printerOptions);
    printer.setDocName(title);
    printer.setCopyCount(1);
    printer.setPageOrientation(qtOrientation(orientation));

    // What the printer cannot print on, in points. The print service reports
    // the margins of the sheet as it goes through the printer (portrait)
    // whatever the orientation; a landscape page is that sheet turned a
    // quarter counter-clockwise, so its left strip is the sheet's bottom one.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF sheet = layout.minimumMargins();
    // The canvas then offsets its drawing by the strips returned here.
    printer.setFullPage(true);
    if (orientation == PageOrientation::Landscape)
        return QMarginsF(sheet.bottom(), sheet.left(), sheet.top(), sheet.right());
    return sheet;
}

PrinterTarget::PrinterTarget(const PrintChoice& choice, int language)
    : PagedDeviceTarget(choice.pages, language)
    , m_choice(choice)
{
}

PrinterTarget::~PrinterTarget()
{
    // The abort runs while the printer still exists. After a successful endJob no job runs, so
    // nothing is aborted.
    if (jobRunning())
        m_printer->abort(); // a job never ended is not sent to the printer
    dropJob();
}

PagedDeviceTarget::Device PrinterTarget::prepare(const QString& title, PageOrientation orientation)
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPrinterName(m_choice.printerName);
    // Names the printer in its own message when it is not valid or is not a native print-service
    // printer, before preparePrinter touches it.
    if (!m_printer->isValid() || m_printer->outputFormat() != QPrinter::NativeFormat)
        throw AppError(say(language(), u"Der Drucker \"%1\" ist nicht verfügbar.", u"The printer \"%1\" is not available.")
                           .arg(m_choice.printerName));
    const QMarginsF margins = preparePrinter(*m_printer, m_choice, title, orientation);
    return {m_printer.get(), margins};
}

QString PrinterTarget::failure() const
{
    return say(language(), u"Der Drucker \"%1\" kann nicht drucken.", u"The printer \"%1\" cannot print.")
        .arg(m_choice.printerName);
}

// ---- BorrowedPrinterTarget ------------------------------------------------

PagedDeviceTarget::Device BorrowedPrinterTarget::prepare(const QString& title, PageOrientation)
{
    // Only the title is set here; the orientation and settings stay as the owner's preparePrinter
    // left them, along with the margins it returned.
    m_printer->setDocName(title);
    return {m_printer, m_margins};
}

QString BorrowedPrinterTarget::failure() const
{
    return say(language(), u"Die Vorschau kann nicht gezeichnet werden.", u"The preview cannot be drawn.");
}

std::unique_ptr<PrintTarget> makePrintTarget(const PrintChoice& choice, int language)
{
    // Any kind other than Printer gets a PDF target on the choice's path, paper and pages.
    if (choice.kind == PrintChoice::Kind::Printer)
        return std::make_unique<PrinterTarget>(choice, language);
    return std::make_unique<PdfFileTarget>(choice.pdfPath, choice.paperMm, choice.pages, language);
}

} // namespace platform
