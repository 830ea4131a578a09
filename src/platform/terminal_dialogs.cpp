/*
 * Gives the dialog service its terminal form: each message becomes one flushed line on standard
 * error. runOnTerminal installs that service around a command, removes it afterwards, and turns a
 * failure the command throws into an error line plus the failure code.
 */
#include "platform/terminal_dialogs.h"

#include "platform/errors.h"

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
    // A box with anything other than a lone OK button is a question and is printed with the
    // Confirmation prefix whatever its kind; the reply is whatever negativeAnswer gives for those
    // buttons.
    printLine(stderr, QLatin1String(prefix(buttons == MsgButtons::Ok ? kind : MsgKind::Confirmation)) + head + text);
    return negativeAnswer(buttons);
}

int runOnTerminal(int failureCode, const std::function<int()>& command)
{
    TerminalDialogs terminal;
    setDialogService(&terminal);
    int rc = failureCode;
    try {
        rc = command();
    } catch (const AppError& e) {
        printLine(stderr, QStringLiteral("error: ") + e.message());
    } catch (const std::exception& e) {
        printLine(stderr, QStringLiteral("error: ") + QString::fromLocal8Bit(e.what()));
    }
    // Both catch paths also reach this line, so the service is uninstalled before the local object
    // goes out of scope.
    setDialogService(nullptr);
    return rc;
}

} // namespace platform
