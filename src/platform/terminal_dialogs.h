#pragma once
// The dialog service of a run without a window: every message box is
// printed to standard error, every question is answered negatively (No,
// Cancel, no file), since nobody is there to answer it.
#include "platform/dialogs.h"

namespace platform {

class TerminalDialogs final : public DialogService {
public:
    MsgResult message(MsgKind kind, const QString& caption, const QString& text,
                      MsgButtons buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;
};

} // namespace platform
