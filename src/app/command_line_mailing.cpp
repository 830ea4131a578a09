/*
 * Runs a mailing from the command line without a window. The arguments left after the folder
 * options are parsed into MailingArguments, and a MailDispatcher is set up as a scheduled run
 * would be, with the stored account. Then either a real mailing or a dry run goes over the list.
 * RowPrinter is the dispatcher's observer and prints each row as it finishes; the summary is
 * printed afterwards from the dispatcher's run record. The outcome maps to exit code 0, 1 or 2,
 * and the early returns are ordered so that "not run" outranks failed rows.
 */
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
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <optional>

namespace app {

using platform::printLine;

namespace {

// isCommandLineMailing matches this as a prefix followed by end or '=', so both "--send-mailing"
// and "--send-mailing=LIST" select this mode.
const char kOption[] = "--send-mailing";
const char kResume[] = "--resume";
const char kResendUncertain[] = "--resend-uncertain";
const char kDryRun[] = "--dry-run";

// NotRun (2) also serves as the usage-error code and is the first argument to runOnTerminal.
enum ExitCode { AllSent = 0, RowsFailed = 1, NotRun = 2 };

struct MailingArguments {
    QString list; // empty for the default list
    bool resume = false;
    bool resendUncertain = false; // with --resume: the rows left uncertain go out again too
    // A set optional means a dry run into that folder; an empty or blank folder is rejected by
    // parseArguments rather than meaning "no dry run".
    std::optional<QString> dryRun; // the folder of the mails
};

// nullopt for arguments it does not know.
std::optional<MailingArguments> parseArguments(const QStringList& arguments)
{
    const QString option = QLatin1String(kOption);
    MailingArguments parsed;
    // seen records --send-mailing, listGiven whether the list has come, either after '=' or as the
    // next bare word. Each flag is accepted once: a repeated one matches no branch and rejects the
    // whole line.
    bool seen = false;
    bool listGiven = false;
    const QString dryRun = QLatin1String(kDryRun);
    // Starts at 1 to skip the program name. Example: "--send-mailing --resume a.csv" gives seen,
    // resume and list "a.csv". "--dry-run" as the last word has no value and is not
    // "--dry-run=...", so it ends in nullopt. A bare word before --send-mailing is also rejected.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!parsed.resume && arg == QLatin1String(kResume)) {
            parsed.resume = true;
        } else if (!parsed.resendUncertain && arg == QLatin1String(kResendUncertain)) {
            parsed.resendUncertain = true;
        } else if (!parsed.dryRun && arg == dryRun && i + 1 < arguments.size()) {
            // The word after --dry-run is taken as the folder whatever it is, even when it begins
            // with "--".
            parsed.dryRun = arguments[++i];
        } else if (!parsed.dryRun && arg.startsWith(dryRun + QLatin1Char('='))) {
            parsed.dryRun = arg.mid(dryRun.size() + 1);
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
    // --resend-uncertain is meaningful only together with --resume.
    if (parsed.resendUncertain && !parsed.resume)
        return std::nullopt;
    // A dry run sends nothing, so there is nothing to resume.
    if (parsed.dryRun && (parsed.dryRun->trimmed().isEmpty() || parsed.resume))
        return std::nullopt;
    return parsed;
}

// Prints each row as it is done.
class RowPrinter final : public mailing::MailDispatcherObserver {
public:
    // Called by the dispatcher once per row. For Failed, Uncertain and Written the outcome's
    // marker is appended to the result. Example: row 3 of 10 failing prints "[3/10] addr: FAILED:"
    // followed by the marker.
    void rowFinished(const mailing::RowOutcome& o) override
    {
        QString result;
        switch (o.result) {
        case mailing::RowResult::Sent: result = QStringLiteral("sent"); break;
        case mailing::RowResult::Failed: result = QStringLiteral("FAILED:") + o.marker; break;
        case mailing::RowResult::Uncertain: result = QStringLiteral("UNCERTAIN:") + o.marker; break;
        case mailing::RowResult::EmptyMessage: result = QStringLiteral("NOT SENT: empty message"); break;
        case mailing::RowResult::OptedOut: result = QStringLiteral("opted out, not sent"); break;
        case mailing::RowResult::Written: result = QStringLiteral("written to ") + o.marker; break;
        }
        // A blank recipient is shown as "(no address)" so the line still has its column.
        const QString to = o.recipient.trimmed().isEmpty() ? QStringLiteral("(no address)") : o.recipient.trimmed();
        printLine(stdout, QStringLiteral("[%1/%2] %3: %4")
                            .arg(QString::number(o.row), QString::number(o.rowCount), to, result));
    }
};

// A dispatcher as a scheduled run leaves it: the stored account, the list,
// no question.
void setUp(mailing::MailDispatcher& dispatcher, const mailing::MailSettings& settings, const QString& listFile)
{
    // UnattendedMode and ConfirmUnusualPort=false keep the dispatcher from asking anything, so a
    // stored unusual port is used as it is.
    dispatcher.Language = settings.language;
    dispatcher.DefaultMessageFile = mailing::defaultMessageFilePath(settings.language);
    dispatcher.ListFile = listFile;
    dispatcher.UnattendedMode = true;
    dispatcher.ConfirmUnusualPort = false;
    // The account goes into the dispatcher's window fields, the same fields an operator would fill
    // in the mail window.
    mailing::MailWindowFields& f = dispatcher.fields();
    f.EditHost = settings.host;
    f.EditPort = settings.port;
    f.EditUser = settings.user;
    f.MaskEdit = settings.password;
}

// Why a run or a dry run did not start.
QString notStarted(const mailing::MailDispatcher& dispatcher, int language)
{
    // Prefers the reason the dispatcher left in its panel. When that is blank, the generic
    // incomplete-account text in the settings' language is used instead.
    const QString panel = dispatcher.fields().PanelMessage.text.trimmed();
    return panel.isEmpty() ? mailing::mailTexts(language).accountIncomplete : panel;
}

int runDryRun(const MailingArguments& arguments)
{
    const mailing::MailSettings settings = mailing::LoadMailSettings();
    mailing::MailDispatcher dispatcher;
    RowPrinter printer;
    dispatcher.setObserver(&printer);
    setUp(dispatcher, settings, arguments.list);
    // Resolved against the current directory, so the summary shows the full path of the folder the
    // mails went to.
    const QString folder = QFileInfo(*arguments.dryRun).absoluteFilePath();
    const mailing::DryRunSummary run = dispatcher.dryRun(folder);
    // Nothing composed: exit 2, with the reason on standard error.
    if (!run.started) {
        printLine(stderr, QStringLiteral("error: ") + notStarted(dispatcher, settings.language));
        return NotRun;
    }
    printLine(stdout, QStringLiteral("%1: %2 mail(s) written to %3, nothing sent; %4 opted out, %5 not composed "
                                     "(%6 lines)")
                        .arg(run.listFile, QString::number(run.written), folder, QString::number(run.optedOut),
                             QString::number(run.problems.size()), QString::number(run.rows)));
    // The summary is printed first, so the mails already written are reported. A signal still
    // makes the exit code 2.
    if (run.stopped) {
        printLine(stderr, QStringLiteral("error: stopped by a signal"));
        return NotRun;
    }
    // Exit 0 only when no row failed to compose; opted-out rows do not count as problems.
    if (run.problems.isEmpty())
        return AllSent;
    for (const QString& problem : run.problems)
        printLine(stderr, QStringLiteral("row ") + problem);
    printLine(stderr, QStringLiteral("error: %1 row(s) could not be composed").arg(run.problems.size()));
    return RowsFailed;
}

int runMailing(const MailingArguments& arguments)
{
    const QString& listFile = arguments.list;
    const mailing::MailSettings settings = mailing::LoadMailSettings();
    mailing::MailDispatcher dispatcher;
    RowPrinter printer;
    dispatcher.setObserver(&printer);
    setUp(dispatcher, settings, listFile);
    // Without --resume the whole list is sent even when an interrupted run's journal exists; that
    // case is noted on standard error further down.
    dispatcher.Resume = arguments.resume ? mailing::ResumeChoice::Resume : mailing::ResumeChoice::Whole;
    dispatcher.ResendUncertain = arguments.resendUncertain;
    dispatcher.startMailing();
    // The summary is read as soon as startMailing returns, and all the exit-code decisions below
    // come from it.
    const mailing::MailRunSummary& run = dispatcher.lastRun();
    // Another run holds the list, or the interrupted run's journal does not
    // fit it: the box has said why (standard error), nothing was done.
    if (run.listInUse || run.notResumed)
        return NotRun;
    // Reached when the dispatcher refused to begin for a reason it did not report itself, such as
    // missing account data.
    if (!run.started) {
        printLine(stderr, QStringLiteral("error: ") + notStarted(dispatcher, settings.language));
        return NotRun;
    }
    // Only said when the whole list went out again; with --resume the skipped rows are counted in
    // the summary instead.
    if (run.interruptedFound && !arguments.resume)
        printLine(stderr, QStringLiteral("note: the last run over %1 did not finish; the whole list was sent "
                                         "again (--resume sends only the rows it had not sent)")
                              .arg(run.listFile));
    // The dispatcher's own closing message, printed before the counted summary.
    printLine(stdout, dispatcher.fields().PanelMessage.text);
    QString resumed;
    // Shows how many rows the interrupted run had already sent and this run left out.
    if (run.resumed)
        resumed = QStringLiteral(", %1 sent by the interrupted run").arg(run.skipped);
    printLine(stdout, QStringLiteral("%1: %2 sent, %3 failed, %4 uncertain, %5 with an empty message, %6 opted out (%7 lines)%8")
                        .arg(run.listFile, QString::number(run.sent), QString::number(run.failed),
                             QString::number(run.uncertain), QString::number(run.emptyMessages),
                             QString::number(run.optedOut),
                             QString::number(run.rows), resumed));
    // Uncertain rows are reported separately because they are neither resent nor counted as failed
    // by a later --resume unless --resend-uncertain is given.
    if (run.uncertain > 0)
        printLine(stderr, QStringLiteral("note: %1 mail(s) went out but the server did not answer; they may have "
                                         "arrived and are not sent again: --resume leaves them out, "
                                         "--resume --resend-uncertain sends them once more")
                              .arg(run.uncertain));
    // The error box has said why (standard error); the rows after stay as they were.
    if (run.loginRefused)
        return NotRun;
    // Checked after the login refusal and before row results, so a stop by signal exits 2 even if
    // every row sent so far went out.
    if (platform::shutdownRequested()) {
        printLine(stderr, QStringLiteral("error: stopped by a signal; the rows so far are marked in the list, "
                                         "--resume sends the rest"));
        return NotRun;
    }
    // The list changed under the run (the box said so): the results are in the journal only.
    if (run.listReplaced)
        return RowsFailed;
    // Opted-out rows do not count against success. Example: 10 rows, 9 sent and 1 opted out gives
    // 0; one uncertain row among them gives 1.
    return run.failed + run.uncertain + run.emptyMessages == 0 ? AllSent : RowsFailed;
}

} // namespace

// Scans the raw argv before any Qt object exists. "--send-mailingX" does not match, because the
// character after the option must be the end of the word or '='.
bool isCommandLineMailing(int argc, char** argv)
{
    const std::size_t length = std::strlen(kOption);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kOption, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
            return true;
    return false;
}

int runCommandLineMailing(int argc, char** argv)
{
    // A QCoreApplication rather than a QApplication, so no display is needed.
    QCoreApplication application(argc, argv);
    // Folder options are applied and taken out here. parseArguments skips the first element of
    // what remains as the program name.
    const QStringList rest = platform::folders::applyCommandLine(QCoreApplication::arguments());
    const std::optional<MailingArguments> parsed = parseArguments(rest);
    if (!parsed) {
        printLine(stderr, QStringLiteral("usage: ktxclient [--user-dir DIR] [--common-dir DIR] "
                                       "--send-mailing [--resume [--resend-uncertain] | --dry-run DIR] [LIST]"));
        return NotRun;
    }
    // Stopped by cron, systemd or Ctrl+C, the run ends after the mail in hand
    // and writes back the markers so far, so nothing goes out twice.
    platform::requestShutdownOnSignals();
    // A set dryRun selects the dry run; parseArguments has already ruled out --resume with it.
    return platform::runOnTerminal(NotRun, [&] { return parsed->dryRun ? runDryRun(*parsed) : runMailing(*parsed); });
}

} // namespace app
