/*
 * Provides the dialog service's fallback and shorthands. A global pointer selects the installed
 * service; otherwise a static UnattendedDialogs answers each message with negativeAnswer and
 * returns nullopt from each chooser. The shorthands all go through the virtual message(), so an
 * installed service sees them as ordinary boxes. askToSave checks the shutdown flag before and
 * after asking, and the toString functions name the three enums' values.
 */
#include "platform/dialogs.h"

#include "platform/shutdown.h"

namespace platform {

QString PrintChoice::remembered() const
{
    // A printer choice is remembered by its bare name and a PDF choice as "pdf:" plus the path,
    // for example "pdf:/tmp/a.pdf".
    return kind == Kind::Printer ? printerName : QStringLiteral("pdf:") + pdfPath;
}

namespace {

UnattendedDialogs& silent()
{
    static UnattendedDialogs instance;
    return instance;
}

DialogService* g_dialogService = nullptr;

} // namespace

DialogService::~DialogService() = default;

MsgResult UnattendedDialogs::message(MsgKind, const QString&, const QString&, MsgButtons buttons)
{
    return negativeAnswer(buttons);
}

std::optional<QString> UnattendedDialogs::inputText(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> UnattendedDialogs::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> UnattendedDialogs::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> UnattendedDialogs::chooseFolder(const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<PrintChoice> UnattendedDialogs::choosePrinter(const PrintRequest&)
{
    return std::nullopt;
}

void DialogService::information(const QString& text, const QString& caption)
{
    message(MsgKind::Information, caption, text, MsgButtons::Ok);
}

void DialogService::warning(const QString& text, const QString& caption)
{
    message(MsgKind::Warning, caption, text, MsgButtons::Ok);
}

void DialogService::error(const QString& text, const QString& caption)
{
    message(MsgKind::Error, caption, text, MsgButtons::Ok);
}

bool DialogService::confirm(const QString& text, const QString& caption)
{
    // Only Yes counts as consent; No, or whatever an unattended service returns, gives false.
    return message(MsgKind::Confirmation, caption, text, MsgButtons::YesNo) == MsgResult::Yes;
}

MsgResult DialogService::askToSave(const QString& caption, const QString& text, MsgButtons buttons)
{
    // Checked before asking, so that no box appears once the end has begun, and again after, since
    // the end may come while the box is open; either way Yes replaces the answer.
    if (shutdownRequested())
        return MsgResult::Yes;
    const MsgResult answer = message(MsgKind::Confirmation, caption, text, buttons);
    return shutdownRequested() ? MsgResult::Yes : answer;
}

DialogService& dialogs()
{
    return g_dialogService ? *g_dialogService : silent();
}

void setDialogService(DialogService* service)
{
    g_dialogService = service;
}

MsgResult negativeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: return MsgResult::No;
    case MsgButtons::YesNoCancel:
    case MsgButtons::OkCancel: return MsgResult::Cancel;
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return MsgResult::Cancel;
}

const char* toString(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information: return "Information";
    case MsgKind::Warning: return "Warning";
    case MsgKind::Error: return "Error";
    case MsgKind::Confirmation: return "Confirmation";
    }
    return "?";
}

const char* toString(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return "Ok";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    case MsgButtons::OkCancel: return "OkCancel";
    case MsgButtons::YesNoDefaultNo: return "YesNoDefaultNo";
    }
    return "?";
}

const char* toString(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok: return "Ok";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
    case MsgResult::Cancel: return "Cancel";
    }
    return "?";
}

} // namespace platform
