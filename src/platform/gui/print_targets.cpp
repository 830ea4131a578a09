#include "platform/gui/print_targets.h"

#include "platform/atomic_file_device.h"
#include "platform/errors.h"
#include "platform/gui/painter_canvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

namespace platform {

namespace {

QPageLayout::Orientation qtOrientation(PageOrientation o)
{
    return o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

// ---- PagedDeviceTarget ----------------------------------------------------

PagedDeviceTarget::PagedDeviceTarget() = default;
PagedDeviceTarget::~PagedDeviceTarget() = default;

PrintCanvas& PagedDeviceTarget::beginJob(const QString& title, PageOrientation orientation)
{
    QPagedPaintDevice* device = prepare(title, orientation);
    m_canvas = std::make_unique<PainterCanvas>(device);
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
    if (!m_canvas)
        return;
    const bool ok = m_canvas->finish();
    m_canvas.reset();
    if (!ok)
        throw AppError(failure());
    finished();
}

// ---- PdfFileTarget --------------------------------------------------------

struct PdfFileTarget::Output {
    explicit Output(const QString& path)
        : file(path)
        , writer(&file)
    {
    }
    AtomicFileDevice file;
    QPdfWriter writer;
};

PdfFileTarget::PdfFileTarget(const QString& path, const QSizeF& paperMm)
    : m_path(path)
    , m_paperMm(paperMm)
{
}

PdfFileTarget::~PdfFileTarget()
{
    dropJob(); // the temporary file goes with the output
}

QPagedPaintDevice* PdfFileTarget::prepare(const QString& title, PageOrientation orientation)
{
    m_output = std::make_unique<Output>(m_path); // throws FileError for a folder that takes no file
    QPdfWriter& w = m_output->writer;
    w.setTitle(title);
    w.setCreator(QStringLiteral("ktxclient"));
    w.setResolution(1200);
    const QPageSize paper = m_paperMm.isEmpty() ? QPageSize(QPageSize::A4)
                                                : QPageSize(m_paperMm, QPageSize::Millimeter);
    w.setPageLayout(QPageLayout(paper, qtOrientation(orientation), QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    return &w;
}

void PdfFileTarget::finished()
{
    m_output->file.commit();
    m_output.reset();
}

QString PdfFileTarget::failure() const
{
    return QStringLiteral("Cannot write the PDF file \"%1\".").arg(m_path);
}

// ---- PrinterTarget --------------------------------------------------------

PrinterTarget::PrinterTarget(const QString& printerName, const QSizeF& paperMm)
    : m_name(printerName)
    , m_paperMm(paperMm)
{
}

PrinterTarget::~PrinterTarget()
{
    if (jobRunning())
        m_printer->abort(); // a job never ended is not sent to the printer
    dropJob();
}

QPagedPaintDevice* PrinterTarget::prepare(const QString& title, PageOrientation orientation)
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPrinterName(m_name);
    if (!m_printer->isValid() || m_printer->outputFormat() != QPrinter::NativeFormat)
        throw AppError(QStringLiteral("The printer \"%1\" is not available.").arg(m_name));
    m_printer->setDocName(title);
    m_printer->setCopyCount(1);
    if (!m_paperMm.isEmpty())
        m_printer->setPageSize(QPageSize(m_paperMm, QPageSize::Millimeter));
    m_printer->setPageOrientation(qtOrientation(orientation));
    return m_printer.get();
}

QString PrinterTarget::failure() const
{
    return QStringLiteral("The printer \"%1\" cannot print.").arg(m_name);
}

// ---- BorrowedPrinterTarget ------------------------------------------------

QPagedPaintDevice* BorrowedPrinterTarget::prepare(const QString& title, PageOrientation orientation)
{
    m_printer->setDocName(title);
    m_printer->setCopyCount(1);
    m_printer->setPageOrientation(qtOrientation(orientation));
    return m_printer;
}

QString BorrowedPrinterTarget::failure() const
{
    return QStringLiteral("The preview cannot be drawn.");
}

std::unique_ptr<PrintTarget> makePrintTarget(const PrintChoice& choice)
{
    if (choice.kind == PrintChoice::Kind::Printer)
        return std::make_unique<PrinterTarget>(choice.printerName, choice.paperMm);
    return std::make_unique<PdfFileTarget>(choice.pdfPath, choice.paperMm);
}

} // namespace platform
