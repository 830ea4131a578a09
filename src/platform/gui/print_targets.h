#pragma once
// Where a job goes: a PDF file, a printer of the system's print service, or
// a printer handed over by a preview. Each begins its job on a painter canvas
// whose printable area is the sheet less the device's own margins: a
// printer's real unprintable strips (none included), turned with the page,
// or the PDF page's 10-point margin.
#include "platform/dialogs.h"
#include "platform/print_canvas.h"

#include <QMarginsF>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace platform {

class PainterCanvas;

// The part all targets share: a canvas on a paged device.
class PagedDeviceTarget : public PrintTarget {
public:
    ~PagedDeviceTarget() override;
    PrintCanvas& beginJob(const QString& title, PageOrientation orientation) override;
    void endJob() override;
    // The pages the last job drew, those left out of it included.
    int jobPages() const { return m_jobPages; }

protected:
    PagedDeviceTarget(PageRange pages, int language);

    struct Device {
        QPagedPaintDevice* device = nullptr; // in full-page mode
        QMarginsF marginsPt;                 // its unprintable strips
    };
    // Sets title, orientation and the single copy on the device, before painting.
    virtual Device prepare(const QString& title, PageOrientation orientation) = 0;
    // After the device has finished its output.
    virtual void finished() {}
    // The message when painting cannot begin or end.
    virtual QString failure() const = 0;
    bool jobRunning() const { return m_canvas != nullptr; }
    // Drops a job that was never ended; every target calls it before its
    // device goes away.
    void dropJob();
    int language() const { return m_language; }

private:
    std::unique_ptr<PainterCanvas> m_canvas;
    PageRange m_pages;
    int m_language;
    int m_jobPages = 0;
};

// A PDF file, written atomically: a job that is not ended leaves no file.
// Qt's PDF pages keep a 10-point margin on every side, like a printer that
// cannot print to the paper's edge. language: of the messages (0 German).
class PdfFileTarget final : public PagedDeviceTarget {
public:
    explicit PdfFileTarget(const QString& path, const QSizeF& paperMm = {}, PageRange pages = {}, int language = 1);
    ~PdfFileTarget() override;

protected:
    Device prepare(const QString& title, PageOrientation orientation) override;
    void finished() override;
    QString failure() const override;

private:
    struct Output;
    QString m_path;
    QSizeF m_paperMm;
    std::unique_ptr<Output> m_output;
};

// A printer of the print service, with everything chosen for it in the
// print dialog.
class PrinterTarget final : public PagedDeviceTarget {
public:
    PrinterTarget(const PrintChoice& choice, int language);
    ~PrinterTarget() override;

protected:
    Device prepare(const QString& title, PageOrientation orientation) override;
    QString failure() const override;

private:
    PrintChoice m_choice;
    std::unique_ptr<QPrinter> m_printer;
};

// A printer someone else owns (the preview's), already set up as
// preparePrinter() does.
class BorrowedPrinterTarget final : public PagedDeviceTarget {
public:
    BorrowedPrinterTarget(QPrinter* printer, const QMarginsF& marginsPt, PageRange pages, int language)
        : PagedDeviceTarget(pages, language)
        , m_printer(printer)
        , m_margins(marginsPt)
    {
    }
    ~BorrowedPrinterTarget() override { dropJob(); }

protected:
    Device prepare(const QString& title, PageOrientation orientation) override;
    QString failure() const override;

private:
    QPrinter* m_printer;
    QMarginsF m_margins;
};

// The target of a choice made in the print dialog; messages in `language`.
std::unique_ptr<PrintTarget> makePrintTarget(const PrintChoice& choice, int language);

// What the print dialog's printer holds when it is closed, as a choice.
PrintChoice choiceFromPrinter(const QPrinter& printer);
// Sets a printer up for a job of the choice (which names a printer): its
// settings, the title, one copy, the orientation, full-page mode. Returns its
// unprintable strips in points, turned with the page. The page range is not
// the printer's business: the canvas leaves the other pages out.
QMarginsF preparePrinter(QPrinter& printer, const PrintChoice& choice, const QString& title,
                         PageOrientation orientation);
// The same for a PDF page of this paper (A4 when empty): a 10-point margin.
QMarginsF preparePdfPage(QPagedPaintDevice& device, const QSizeF& paperMm, PageOrientation orientation);

} // namespace platform
