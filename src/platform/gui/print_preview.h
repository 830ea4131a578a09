#pragma once
// The preview the print dialog offers: the document's pages as they will
// print, with page and zoom buttons. It draws the document once, on a
// printer of its own that prints nothing.
#include "platform/dialogs.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace platform {

class PrintPreviewWindow final : public QDialog {
    Q_OBJECT

public:
    PrintPreviewWindow(const PrintRequest& request, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    QPrintPreviewWidget* preview() const { return m_preview; }

private:
    void showPageNumber();

    PrintRequest m_request;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
};

} // namespace platform
