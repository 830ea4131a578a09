#pragma once
// Where a job goes: a PDF file, a printer of the system's print service, or
// a printer handed over by a preview. Each begins its job on a painter canvas.
#include "platform/dialogs.h"
#include "platform/print_canvas.h"

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace platform {

class PainterCanvas;

// The part all targets share: a canvas on a paged device.
class PagedDeviceTarget : public PrintTarget {
public:
    PagedDeviceTarget();
    ~PagedDeviceTarget() override;
    PrintCanvas& beginJob(const QString& title, PageOrientation orientation) override;
    void endJob() override;

protected:
    // Sets title, orientation and the single copy on the device, before painting.
    virtual QPagedPaintDevice* prepare(const QString& title, PageOrientation orientation) = 0;
    // After the device has finished its output.
    virtual void finished() {}
    virtual QString failure() const = 0; // the message when painting cannot begin or end
    bool jobRunning() const { return m_canvas != nullptr; }
    // Drops a job that was never ended; every target calls it before its
    // device goes away.
    void dropJob();

private:
    std::unique_ptr<PainterCanvas> m_canvas;
};

// A PDF file, written atomically: a job that is not ended leaves no file.
// Qt's PDF pages keep a 10-point margin on every side, like a printer that
// cannot print to the paper's edge.
class PdfFileTarget final : public PagedDeviceTarget {
public:
    explicit PdfFileTarget(const QString& path, const QSizeF& paperMm = {});
    ~PdfFileTarget() override;

protected:
    QPagedPaintDevice* prepare(const QString& title, PageOrientation orientation) override;
    void finished() override;
    QString failure() const override;

private:
    struct Output;
    QString m_path;
    QSizeF m_paperMm;
    std::unique_ptr<Output> m_output;
};

// A printer of the print service, by name.
class PrinterTarget final : public PagedDeviceTarget {
public:
    explicit PrinterTarget(const QString& printerName, const QSizeF& paperMm = {});
    ~PrinterTarget() override;

protected:
    QPagedPaintDevice* prepare(const QString& title, PageOrientation orientation) override;
    QString failure() const override;

private:
    QString m_name;
    QSizeF m_paperMm;
    std::unique_ptr<QPrinter> m_printer;
};

// A printer someone else owns (the preview's).
class BorrowedPrinterTarget final : public PagedDeviceTarget {
public:
    explicit BorrowedPrinterTarget(QPrinter* printer)
        : m_printer(printer)
    {
    }
    ~BorrowedPrinterTarget() override { dropJob(); }

protected:
    QPagedPaintDevice* prepare(const QString& title, PageOrientation orientation) override;
    QString failure() const override;

private:
    QPrinter* m_printer;
};

std::unique_ptr<PrintTarget> makePrintTarget(const PrintChoice& choice);

} // namespace platform
