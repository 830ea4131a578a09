// The print dialog of the dialog service: Qt's dialog lists every printer of
// the print service and "Print to File (PDF)"; a preview button is added to
// it. With no printer installed it says so and offers the PDF file.
//
// It opens on the printer (or file) last used for the document. Choices that
// the printouts cannot honour are not offered: the copy count (a job is
// always one copy), and in the printer's properties the orientation (fixed
// per printout) and the margins (the printouts place their text from the
// printer's own printable area). The page range, the paper and the printer's
// further settings reach the job.
#include "platform/gui/command_connect.h"
#include "platform/gui/print_preview.h"
#include "platform/gui/print_targets.h"
#include "platform/gui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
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

// Disables the controls of choices not offered wherever they show up: in
// the dialog, and in the printer's properties, which Qt builds anew for each
// printer chosen.
class UnofferedChoices final : public QObject {
public:
    explicit UnofferedChoices(QWidget* dialog)
        : m_dialog(dialog)
    {
        qApp->installEventFilter(this);
        disableIn(dialog);
    }
    ~UnofferedChoices() override { qApp->removeEventFilter(this); }

    static void disableIn(QWidget* root)
    {
        static const char* const names[] = {"copies",   "collateCheckBox", "leftMargin",       "topMargin",
                                            "rightMargin", "bottomMargin", "portrait",         "landscape",
                                            "reversePortrait", "reverseLandscape"};
        for (const char* name : names)
            for (QWidget* w : root->findChildren<QWidget*>(QLatin1String(name)))
                w->setEnabled(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w != m_dialog && isOwnedByTheDialog(w))
                disableIn(w);
        }
        return false;
    }

private:
    // A window of the dialog's own (the printer's properties), not one that
    // merely shows over it.
    bool isOwnedByTheDialog(const QWidget* w) const
    {
        for (const QObject* o = w->parent(); o; o = o->parent())
            if (o == m_dialog)
                return true;
        return false;
    }

    QWidget* m_dialog;
};

QPushButton* addPreviewButton(QPrintDialog& dialog, const PrintRequest& request)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons || !request.preview)
        return nullptr;
    QPushButton* preview = buttons->addButton(
        request.language == 0 ? QStringLiteral("&Vorschau…") : QStringLiteral("Pre&view…"),
        QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("PreviewButton"));
    return preview;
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

// The printer the dialog opens on: the one last used for the document while
// the print service still has it, else the system's default.
void openOn(QPrinter& printer, const PrintRequest& request, bool noPrinter)
{
    const QString last = request.lastUsed;
    if (last.startsWith(QLatin1String("pdf:"))) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(last.mid(4));
        return;
    }
    if (!last.isEmpty() && QPrinterInfo::availablePrinterNames().contains(last))
        printer.setPrinterName(last);
    if (noPrinter || printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(defaultPdfPath(request.document));
}

} // namespace

std::optional<PrintChoice> QtDialogs::choosePrinter(const PrintRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.document);
    printer.setPageOrientation(request.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    openOn(printer, request, noPrinter);

    // A preview closes the dialog with the choice made so far and shows the
    // pages as that choice prints them; its Back button opens the dialog again.
    for (;;) {
        QPrintDialog dialog(&printer, parentWindow());
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                          | QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, 999999);
        bool previewWanted = false;
        if (QPushButton* preview = addPreviewButton(dialog, request))
            platform::onCommand(preview, &QPushButton::clicked, &dialog, [&] {
                previewWanted = true;
                dialog.accept();
            });
        if (noPrinter)
            addNoPrinterNote(dialog, request);
        UnofferedChoices unoffered(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
            return std::nullopt;
        const PrintChoice choice = choiceFromPrinter(printer);
        if (!previewWanted)
            return choice;
        PrintPreviewWindow window(request, choice, parentWindow());
        if (window.exec() == QDialog::Accepted)
            return choice;
    }
}

} // namespace platform
