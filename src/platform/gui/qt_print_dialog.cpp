// The print dialog of the dialog service: Qt's dialog lists every printer of
// the print service and "Print to File (PDF)"; a preview button is added to
// it. With no printer installed it says so and offers the PDF file.
#include "platform/gui/command_connect.h"
#include "platform/gui/print_preview.h"
#include "platform/gui/qt_dialogs.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace platform {

namespace {

QString defaultPdfPath(const QString& document)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString name = document;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void addPreviewButton(QPrintDialog& dialog, const PrintRequest& request)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons || !request.preview)
        return;
    QPushButton* preview = buttons->addButton(
        request.language == 0 ? QStringLiteral("&Vorschau…") : QStringLiteral("Pre&view…"),
        QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("PreviewButton"));
    platform::onCommand(preview, &QPushButton::clicked, &dialog, [&dialog, request] {
        PrintPreviewWindow window(request, &dialog);
        window.exec();
    });
}

void addNoPrinterNote(QPrintDialog& dialog, const PrintRequest& request)
{
    auto* layout = qobject_cast<QBoxLayout*>(dialog.layout());
    if (!layout)
        return;
    auto* note = new QLabel(request.language == 0
                                ? QStringLiteral("Es ist kein Drucker eingerichtet: Sie können in eine PDF-Datei drucken.")
                                : QStringLiteral("No printer is installed: you can print into a PDF file."),
                            &dialog);
    note->setObjectName(QStringLiteral("NoPrinterNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    layout->insertWidget(0, note);
}

} // namespace

std::optional<PrintChoice> QtDialogs::choosePrinter(const PrintRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.document);
    printer.setPageOrientation(request.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    if (noPrinter || printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(defaultPdfPath(request.document));

    QPrintDialog dialog(&printer, parentWindow());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    addPreviewButton(dialog, request);
    if (noPrinter)
        addNoPrinterNote(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    PrintChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return std::nullopt;
        choice = PrintChoice::pdf(printer.outputFileName());
    } else {
        choice = PrintChoice::printer(printer.printerName());
    }
    choice.paperMm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    return choice;
}

} // namespace platform
