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

namespace platform {

PrintPreviewWindow::PrintPreviewWindow(const PrintRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    const bool german = request.language == 0;
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle((german ? QStringLiteral("Druckvorschau – ") : QStringLiteral("Print preview – "))
                   + request.document);
    m_printer->setOutputFormat(QPrinter::PdfFormat); // nothing reaches a printer
    m_printer->setPageOrientation(request.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (!m_request.preview)
            return;
        BorrowedPrinterTarget target(printer);
        guarded([&] { m_request.preview(target); });
    });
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
        [this] { m_preview->setCurrentPage(1); });
    add({"go-previous"}, QStyle::SP_ArrowBack, german ? QStringLiteral("Vorige Seite") : QStringLiteral("Previous page"),
        [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    tools->addWidget(m_pageLabel);
    add({"go-next"}, QStyle::SP_ArrowForward, german ? QStringLiteral("Nächste Seite") : QStringLiteral("Next page"),
        [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    add({"go-last"}, QStyle::SP_MediaSkipForward, german ? QStringLiteral("Letzte Seite") : QStringLiteral("Last page"),
        [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    tools->addSeparator();
    add({"zoom-out"}, QStyle::SP_ArrowDown, german ? QStringLiteral("Verkleinern") : QStringLiteral("Zoom out"),
        [this] { m_preview->zoomOut(); });
    add({"zoom-in"}, QStyle::SP_ArrowUp, german ? QStringLiteral("Vergrößern") : QStringLiteral("Zoom in"),
        [this] { m_preview->zoomIn(); });
    add({"zoom-fit-best"}, QStyle::SP_TitleBarMaxButton,
        german ? QStringLiteral("Ganze Seite") : QStringLiteral("Whole page"), [this] { m_preview->fitInView(); });
    add({"zoom-fit-width", "zoom-original"}, QStyle::SP_TitleBarNormalButton,
        german ? QStringLiteral("Seitenbreite") : QStringLiteral("Page width"), [this] { m_preview->fitToWidth(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(german ? QStringLiteral("Schließen") : QStringLiteral("Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(tools);
    layout->addWidget(m_preview, 1);
    layout->addWidget(buttons);
    buttons->setContentsMargins(6, 0, 6, 0);
    resize(request.orientation == PageOrientation::Landscape ? QSize(900, 700) : QSize(700, 860));
    m_preview->fitInView();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::showPageNumber()
{
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

} // namespace platform
