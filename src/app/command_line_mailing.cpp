#include "app/command_line_mailing.h"

#include "mailing/mail_dispatcher.h"
#include "mailing/mail_settings.h"
#include "mailing/mail_texts.h"
#include "mailing/message_text.h"
#include "mailing/recipient_list.h"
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
const char kResume[] = "--resume";
const char kResendUncertain[] = "--resend-uncertain";

enum ExitCode { AllSent = 0, RowsFailed = 1, NotRun = 2 };

struct MailingArguments {
    QString list; // empty for the default list
    bool resume = false;
    bool resendUncertain = false; // with --resume: the rows left uncertain go out again too
};

// nullopt for arguments it does not know.
std::optional<MailingArguments> parseArguments(const QStringList& arguments)
{
    const QString option = QLatin1String(kOption);
    MailingArguments parsed;
    bool seen = false;
    bool listGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!parsed.resume && arg == QLatin1String(kResume)) {
            parsed.resume = true;
        } else if (!parsed.resendUncertain && arg == QLatin1String(kResendUncertain)) {
            parsed.resendUncertain = true;
        } else if (!seen && arg == option) {
            seen = true;
        } else if (!seen && arg.startsWith(option + QLatin1Char('='))) {
            seen = listGiven = true;
            parsed.list = arg.mid(option.size() + 1);
        } else if (seen && !listGiven && !arg.startsWith(QLatin1String("--"))) {
            listGiven = true;
            parsed.list = arg;
        } else {
            return std::nullopt;
        }
    }
    if (parsed.resendUncertain && !parsed.resume)
        return std::nullopt;
    return parsed;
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
        case mailing::RowResult::Uncertain: result = QStringLiteral("UNCERTAIN:") + o.marker; break;
        case mailing::RowResult::EmptyMessage: result = QStringLiteral("NOT SENT: empty message"); break;
        }
        const QString to = o.recipient.trimmed().isEmpty() ? QStringLiteral("(no address)") : o.recipient.trimmed();
        printLine(stdout, QStringLiteral("[%1/%2] %3: %4")
                            .arg(QString::number(o.row), QString::number(o.rowCount), to, result));
    }
};

int runMailing(const MailingArguments& arguments)
{
    const QString& listFile = arguments.list;
    const mailing::MailSettings settings = mailing::LoadMailSettings();
    mailing::MailDispatcher dispatcher;
    RowPrinter printer;
    dispatcher.setObserver(&printer);
    dispatcher.Language = settings.language;
    dispatcher.DefaultMessageFile = mailing::DefaultMessageFilePath(settings.language);
    dispatcher.ListFile = listFile;
    dispatcher.UnattendedMode = true;
    dispatcher.ConfirmUnusualPort = false;
    dispatcher.Resume = arguments.resume ? mailing::ResumeChoice::Resume : mailing::ResumeChoice::Whole;
    dispatcher.ResendUncertain = arguments.resendUncertain;
    mailing::MailWindowFields& f = dispatcher.fields();
    f.EditHost = settings.host;
    f.EditPort = settings.port;
    f.EditUser = settings.user;
    f.MaskEdit = settings.password;

    dispatcher.StartMailing();
    const mailing::MailRunSummary& run = dispatcher.lastRun();
    // Another run holds the list, or the interrupted run's journal does not
    // fit it: the box has said why (standard error), nothing was done.
    if (run.listInUse || run.notResumed)
        return NotRun;
    if (!run.started) {
        const QString why = f.PanelMessage.text.trimmed().isEmpty()
            ? mailing::mailTexts(settings.language).accountIncomplete
            : f.PanelMessage.text.trimmed();
        printLine(stderr, QStringLiteral("error: ") + why);
        return NotRun;
    }
    if (run.interruptedFound && !arguments.resume)
        printLine(stderr, QStringLiteral("note: the last run over %1 did not finish; the whole list was sent "
                                         "again (--resume sends only the rows it had not sent)")
                              .arg(run.listFile));
    printLine(stdout, f.PanelMessage.text);
    QString resumed;
    if (run.resumed)
        resumed = QStringLiteral(", %1 sent by the interrupted run").arg(run.skipped);
    printLine(stdout, QStringLiteral("%1: %2 sent, %3 failed, %4 uncertain, %5 with an empty message (%6 lines)%7")
                        .arg(run.listFile, QString::number(run.sent), QString::number(run.failed),
                             QString::number(run.uncertain), QString::number(run.emptyMessages),
                             QString::number(run.rows), resumed));
    if (run.uncertain > 0)
        printLine(stderr, QStringLiteral("note: %1 mail(s) went out but the server did not answer; they may have "
                                         "arrived and are not sent again: --resume leaves them out, "
                                         "--resume --resend-uncertain sends them once more")
                              .arg(run.uncertain));
    // The error box has said why (standard error); the rows after stay as they were.
    if (run.loginRefused)
        return NotRun;
    if (platform::shutdownRequested()) {
        printLine(stderr, QStringLiteral("error: stopped by a signal; the rows so far are marked in the list, "
                                         "--resume sends the rest"));
        return NotRun;
    }
    // The list changed under the run (the box said so): the results are in the journal only.
    if (run.listReplaced)
        return RowsFailed;
    return run.failed + run.uncertain + run.emptyMessages == 0 ? AllSent : RowsFailed;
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
    const std::optional<MailingArguments> parsed = parseArguments(rest);
    if (!parsed) {
        printLine(stderr, QStringLiteral("usage: ktxclient [--user-dir DIR] [--common-dir DIR] "
                                       "--send-mailing [--resume [--resend-uncertain]] [LIST]"));
        return NotRun;
    }
    // Stopped by cron, systemd or Ctrl+C, the run ends after the mail in hand
    // and writes back the markers so far, so nothing goes out twice.
    platform::requestShutdownOnSignals();
    return platform::runOnTerminal(NotRun, [&] { return runMailing(*parsed); });
}

} // namespace app
