#include "app/command_line_mailing.h"

#include "mailing/mail_dispatcher.h"
#include "mailing/mail_settings.h"
#include "mailing/mail_texts.h"
#include "mailing/message_text.h"
#include "platform/app_folders.h"
#include "platform/shutdown.h"
#include "platform/terminal_dialogs.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>

namespace app {

using platform::printLine;

namespace {

const char kOption[] = "--send-mailing";

enum ExitCode { AllSent = 0, RowsFailed = 1, NotRun = 2 };

// The list named after the option; an empty text for the default list;
// nullopt for arguments it does not know.
std::optional<QString> listArgument(const QStringList& arguments)
{
    const QString option = QLatin1String(kOption);
    QString list;
    bool seen = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!seen && arg == option) {
            seen = true;
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                list = arguments[++i];
        } else if (!seen && arg.startsWith(option + QLatin1Char('='))) {
            seen = true;
            list = arg.mid(option.size() + 1);
        } else {
            return std::nullopt;
        }
    }
    return list;
}

// Prints each row as it is done.
class RowPrinter final : public mailing::MailDispatcherObserver {
public:
    void rowFinished(const mailing::RowOutcome& o) override
    {
        QString result;
        switch (o.result) {
        case mailing::RowResult::Sent: result = QStringLiteral("sent"); break;
        case mailing::RowResult::Failed: result = QStringLiteral("FAILED:") + o.marker; break;
        case mailing::RowResult::EmptyMessage: result = QStringLiteral("NOT SENT: empty message"); break;
        }
        const QString to = o.recipient.trimmed().isEmpty() ? QStringLiteral("(no address)") : o.recipient.trimmed();
        printLine(stdout, QStringLiteral("[%1/%2] %3: %4")
                            .arg(QString::number(o.row), QString::number(o.rowCount), to, result));
    }
};

int runMailing(const QString& listFile)
{
    const mailing::MailSettings settings = mailing::LoadMailSettings();
    mailing::MailDispatcher dispatcher;
    RowPrinter printer;
    dispatcher.setObserver(&printer);
    dispatcher.Language = settings.language;
    dispatcher.DefaultMessageFile = mailing::DefaultMessageFilePath(settings.language);
    dispatcher.ListFile = listFile;
    dispatcher.UnattendedMode = true;
    dispatcher.ConfirmUnusualPort = false;
    mailing::MailWindowFields& f = dispatcher.fields();
    f.EditHost = settings.host;
    f.EditPort = settings.port;
    f.EditUser = settings.user;
    f.MaskEdit = settings.password;

    dispatcher.StartMailing();
    const mailing::MailRunSummary& run = dispatcher.lastRun();
    if (!run.started) {
        const QString why = f.PanelMessage.text.trimmed().isEmpty()
            ? mailing::mailTexts(settings.language).accountIncomplete
            : f.PanelMessage.text.trimmed();
        printLine(stderr, QStringLiteral("error: ") + why);
        return NotRun;
    }
    printLine(stdout, f.PanelMessage.text);
    printLine(stdout, QStringLiteral("%1: %2 sent, %3 failed, %4 with an empty message (%5 lines)")
                        .arg(run.listFile, QString::number(run.sent), QString::number(run.failed),
                             QString::number(run.emptyMessages), QString::number(run.rows)));
    // The error box has said why (standard error); the rows after stay as they were.
    if (run.loginRefused)
        return NotRun;
    if (platform::shutdownRequested()) {
        printLine(stderr, QStringLiteral("error: stopped by a signal; the rows so far are marked in the list"));
        return NotRun;
    }
    return run.failed + run.emptyMessages == 0 ? AllSent : RowsFailed;
}

} // namespace

bool IsCommandLineMailing(int argc, char** argv)
{
    const std::size_t length = std::strlen(kOption);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kOption, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
            return true;
    return false;
}

int RunCommandLineMailing(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList rest = platform::folders::applyCommandLine(QCoreApplication::arguments());
    const std::optional<QString> list = listArgument(rest);
    if (!list) {
        printLine(stderr, QStringLiteral("usage: ktxclient [--user-dir DIR] [--common-dir DIR] "
                                       "--send-mailing [LIST]"));
        return NotRun;
    }
    // Stopped by cron, systemd or Ctrl+C, the run ends after the mail in hand
    // and writes back the markers so far, so nothing goes out twice.
    platform::requestShutdownOnSignals();
    return platform::runOnTerminal(NotRun, [&] { return runMailing(*list); });
}

} // namespace app
