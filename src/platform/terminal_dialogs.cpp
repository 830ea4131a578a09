#include "platform/terminal_dialogs.h"

namespace platform {

namespace {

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

void printLine(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

MsgResult TerminalDialogs::message(MsgKind kind, const QString& caption, const QString& text,
                                   MsgButtons buttons)
{
    const QString head = caption.isEmpty() ? QString() : caption + QStringLiteral(": ");
    printLine(stderr, QLatin1String(prefix(buttons == MsgButtons::Ok ? kind : MsgKind::Confirmation)) + head + text);
    return negativeAnswer(buttons);
}

} // namespace platform
