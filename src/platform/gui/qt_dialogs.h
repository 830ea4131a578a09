#pragma once
// The dialog service as the operator sees it: Qt message boxes and dialogs,
// parented to the active window.
#include "platform/dialogs.h"

class QWidget;

namespace platform {

class QtDialogs final : public DialogService {
public:
    MsgResult message(MsgKind kind, const QString& caption, const QString& text,
                      MsgButtons buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;
    // The system's print dialog (every printer, and printing to a PDF file)
    // with a preview button (qt_print_dialog.cpp).
    std::optional<PrintChoice> choosePrinter(const PrintRequest& request) override;

    // "Alle|*.*" to "Alle (*)".
    static QString toQtFilter(const QString& filter);
    // The window questions are asked over.
    static QWidget* parentWindow();
};

} // namespace platform
