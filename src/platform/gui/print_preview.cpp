/*
 * A dialog around QPrintPreviewWidget that draws the job through the request's preview callback,
 * on a printer set up like the chosen target. Only kPagesDrawn job pages are drawn at a time:
 * m_first is the first of them, the widget numbers its pages from 1 within that range, and
 * showPage() moves the range and asks for a redraw when the wanted page lies outside it. draw()
 * takes the job's total page count from the target, for the label and the Last button.
 */
#include "platform/gui/print_preview.h"

#include "platform/command_guard.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/print_targets.h"
#include "platform/gui/theme_icons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

PrintPreviewWindow::PrintPreviewWindow(const PrintRequest& request, const PrintChoice& choice, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Language 0 selects the German texts; any other value selects English.
    const bool german = request.language == 0;
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle((german ? QStringLiteral("Druckvorschau – ") : QStringLiteral("Print preview – "))
                   + request.document);
    // The preview's own printer, set up as the job's will be; it prints nothing.
    if (choice.kind == PrintChoice::Kind::Printer) {
        // Either branch yields the margins that draw() hands to each target it makes.
        m_margins = preparePrinter(*m_printer, choice, request.document, request.orientation);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setDocName(request.document);
        m_margins = preparePdfPage(*m_printer, choice.paperMm, request.orientation);
    }
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    // The widget asks for a drawing on each updatePreview(), and draw() paints on the printer it
    // passes.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewWindow::draw);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewWindow::showPageNumber);

    auto* tools = new QToolBar(this);
    tools->setIconSize(QSize(22, 22));
    auto add = [&](std::initializer_list<const char*> icon, QStyle::StandardPixmap fallback, const QString& tip,
                   auto slot) {
        QAction* a = tools->addAction(themeIcon(icon, fallback), tip);
        platform::onCommand(a, &QAction::triggered, m_preview, slot);
        return a;
    };
    add({"go-first"}, QStyle::SP_MediaSkipBackward, german ? QStringLiteral("Erste Seite") : QStringLiteral("First page"),
        [this] { showPage(1); });
    add({"go-previous"}, QStyle::SP_ArrowBack, german ? QStringLiteral("Vorige Seite") : QStringLiteral("Previous page"),
        [this] { showPage(currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    tools->addWidget(m_pageLabel);
    add({"go-next"}, QStyle::SP_ArrowForward, german ? QStringLiteral("Nächste Seite") : QStringLiteral("Next page"),
        [this] { showPage(currentPage() + 1); });
    add({"go-last"}, QStyle::SP_MediaSkipForward, german ? QStringLiteral("Letzte Seite") : QStringLiteral("Last page"),
        [this] { showPage(m_pageCount); });
    tools->addSeparator();
    add({"zoom-out"}, QStyle::SP_ArrowDown, german ? QStringLiteral("Verkleinern") : QStringLiteral("Zoom out"),
        [this] { m_preview->zoomOut(); });
    add({"zoom-in"}, QStyle::SP_ArrowUp, german ? QStringLiteral("Vergrößern") : QStringLiteral("Zoom in"),
        [this] { m_preview->zoomIn(); });
    add({"zoom-fit-best"}, QStyle::SP_TitleBarMaxButton,
        german ? QStringLiteral("Ganze Seite") : QStringLiteral("Whole page"), [this] { m_preview->fitInView(); });
    add({"zoom-fit-width", "zoom-original"}, QStyle::SP_TitleBarNormalButton,
        german ? QStringLiteral("Seitenbreite") : QStringLiteral("Page width"), [this] { m_preview->fitToWidth(); });

    // Print goes on with the choice; Back returns to the print dialog.
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(german ? QStringLiteral("&Drucken") : QStringLiteral("&Print"),
                                            QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("PrintButton"));
    print->setIcon(themeIcon({"document-print"}, QStyle::SP_DialogOkButton));
    QPushButton* back = buttons->addButton(german ? QStringLiteral("&Zurück") : QStringLiteral("&Back"),
                                           QDialogButtonBox::RejectRole);
    back->setObjectName(QStringLiteral("BackButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(tools);
    layout->addWidget(m_preview, 1);
    layout->addWidget(buttons);
    buttons->setContentsMargins(6, 0, 6, 0);
    resize(request.orientation == PageOrientation::Landscape ? QSize(900, 700) : QSize(700, 860));
    // Opens showing the whole page.
    m_preview->fitInView();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::draw(QPrinter* printer)
{
    // Without a callback, nothing is drawn.
    if (!m_request.preview)
        return;
    // The target lets only pages m_first to m_first + kPagesDrawn - 1 reach the preview; e.g. were
    // kPagesDrawn 10 and m_first 11, pages 11 to 20 show while the rest are laid out and dropped.
    BorrowedPrinterTarget target(printer, m_margins, PageRange{m_first, m_first + kPagesDrawn - 1},
                                 m_request.language);
    guarded([&] { m_request.preview(target); });
    // At least 1, so the clamp in showPage() always has a valid upper bound.
    m_pageCount = std::max(target.jobPages(), 1);
}

int PrintPreviewWindow::currentPage() const
{
    // Widget page 3 with m_first 11 is job page 13.
    return m_first + m_preview->currentPage() - 1;
}

void PrintPreviewWindow::showPage(int page)
{
    // Out-of-range requests, such as Previous on page 1, stop at the first or last page.
    page = std::clamp(page, 1, std::max(m_pageCount, 1));
    if (page < m_first || page >= m_first + kPagesDrawn) {
        // Snaps to the range holding the page: were kPagesDrawn 10, page 23 gives m_first 21.
        m_first = (page - 1) / kPagesDrawn * kPagesDrawn + 1;
        // This calls draw() again with the new m_first before the page is chosen below.
        m_preview->updatePreview();
    }
    m_preview->setCurrentPage(page - m_first + 1);
    showPageNumber();
}

void PrintPreviewWindow::showPageNumber()
{
    // Job page and total, e.g. "13 / 42".
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(currentPage()).arg(m_pageCount));
}

} // namespace platform
