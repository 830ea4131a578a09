#include "platform/terminal_dialogs.h"

#include <cstdio>

namespace platform {

namespace {

void print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

const char* prefix(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information: return "";
    case MsgKind::Warning: return "warning: ";
    case MsgKind::Error: return "error: ";
    case MsgKind::Confirmation: return "question (answered no): ";
    }
    return "";
}

} // namespace

MsgResult TerminalDialogs::message(MsgKind kind, const QString& caption, const QString& text,
                                   MsgButtons buttons)
{
    const QString head = caption.isEmpty() ? QString() : caption + QStringLiteral(": ");
    print(QLatin1String(prefix(buttons == MsgButtons::Ok ? kind : MsgKind::Confirmation)) + head + text);
    return negativeAnswer(buttons);
}

std::optional<QString> TerminalDialogs::inputText(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> TerminalDialogs::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> TerminalDialogs::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> TerminalDialogs::chooseFolder(const QString&, const QString&)
{
    return std::nullopt;
}

} // namespace platform
