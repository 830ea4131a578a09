#pragma once
// The preview the print dialog offers: the document's pages as the choice
// made in the dialog will print them (its printer, paper and printable area,
// or the PDF page), with page and zoom buttons, Print and Back. Only a few
// pages are drawn at a time, those around the page shown, so a document of
// thousands of pages opens at once and costs the memory of a few.
#include "platform/dialogs.h"

#include <QDialog>
#include <QMarginsF>

#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace platform {

class PrintPreviewWindow final : public QDialog {
    Q_OBJECT

public:
    // Pages drawn at a time.
    static constexpr int kPagesDrawn = 10;

    PrintPreviewWindow(const PrintRequest& request, const PrintChoice& choice, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    QPrintPreviewWidget* preview() const { return m_preview; }
    QPrinter* printer() const { return m_printer.get(); }
    QMarginsF printableMarginsPt() const { return m_margins; }
    // Pages of the document (known once the preview has drawn), the page
    // shown, and the first of the pages drawn now (all counted from 1).
    int pageCount() const { return m_pageCount; }
    int currentPage() const;
    int firstDrawnPage() const { return m_first; }
    void showPage(int page);

private:
    void draw(QPrinter* printer);
    void showPageNumber();

    PrintRequest m_request;
    std::unique_ptr<QPrinter> m_printer;
    QMarginsF m_margins;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    int m_first = 1;
    int m_pageCount = 0;
};

} // namespace platform
