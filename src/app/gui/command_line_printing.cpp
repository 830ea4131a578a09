/*
 * Prints the customer file into a PDF from the command line, either as a customer list or as
 * address blocks, with no display needed. runCommandLinePrinting sets the offscreen platform,
 * filters Qt's messages, creates the QGuiApplication, takes the folder options off the arguments
 * and parses the rest. It then hands the parsed command to run through platform::runOnTerminal.
 * run refuses outputs in the program's own folders, requires an existing customer file, loads it
 * into a CustomerStore and passes it to the list or the address printer. Both printers paint into
 * a PdfFileTarget and report their counts on stdout; the failures handled here go to stderr with
 * exit code 2.
 */
#include "app/gui/command_line_printing.h"

#include "app/print_command_line.h"
#include "common/app_config.h"
#include "common/data_paths.h"
#include "customers/customer_store.h"
#include "listing/address_printout.h"
#include "listing/customer_file_list_source.h"
#include "listing/druck_texts.h"
#include "listing/list_printout.h"
#include "mailing/recipient_list.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/gui/print_targets.h"
#include "platform/terminal_dialogs.h"

#include <QGuiApplication>

#include <algorithm>

namespace app {

using platform::printLine;

namespace {

// 0 means the PDF was written; every refusal or error handled in this file returns 2.
enum ExitCode { Written = 0, NotWritten = 2 };

// The singular word is used only when n is exactly 1: count(1, "page", "pages") gives "1 page",
// and count(0, "page", "pages") gives "0 pages".
QString count(qsizetype n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// Qt's remark that a job has no runtime folder is no news to a terminal.
QtMessageHandler g_standardMessages = nullptr;

// Only warnings whose text starts with "QStandardPaths:" are dropped; everything else goes to the
// handler that was installed before this one, or is formatted and printed to stderr when there was
// none.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    if (g_standardMessages)
        g_standardMessages(type, context, message);
    else
        printLine(stderr, qFormatLogMessage(type, context, message));
}

// The list window's titles.
QString listTitle(int language)
{
    // Language 0 gets the German title; any other value gets the English one.
    return language == 0 ? QStringLiteral("Kundenliste") : QStringLiteral("Client list");
}

int printAddresses(const PrintCommand& command, const customers::CustomerStore& file)
{
    // An empty customer file writes no PDF at all and counts as a failure.
    if (file.lineCount() == 0) {
        printLine(stderr, QStringLiteral("error: ") + listing::druckTexts(command.language).noData);
        return NotWritten;
    }
    // The range starts at 1 by default, and its end is capped at the file's last index: with 10
    // lines and no --to the range is 1..9, and with --to 50 it is also 1..9.
    const qsizetype last = file.lineCount() - 1;
    listing::AddressPrintRun run;
    run.file = &file;
    run.range = listing::RecordRange{qsizetype(command.from.value_or(1)),
                                     qsizetype(std::min<qint64>(command.to.value_or(last), last))};
    run.layout = command.layout;
    run.offsetMm = common::config::printOffsetMm();
    platform::PdfFileTarget target(command.output, {}, {}, command.language);
    const listing::AddressPrintResult result = listing::printAddressBlocks(target, run);
    printLine(stdout, QStringLiteral("%1: %2 on %3")
                        .arg(command.output, count(result.blocks, "address block", "address blocks"),
                             count(result.pages, "page", "pages")));
    return Written;
}

// The reported customer count is the source's row count, which need not match the file's line
// count.
int printList(const PrintCommand& command, const customers::CustomerStore& file)
{
    const listing::CustomerFileListSource source(file, command.language);
    platform::PdfFileTarget target(command.output, {}, {}, command.language);
    const int pages = listing::PrintListView(target, source, listTitle(command.language));
    printLine(stdout, QStringLiteral("%1: %2 on %3")
                        .arg(command.output, count(source.rowCount(), "customer", "customers"),
                             count(pages, "page", "pages")));
    return Written;
}

int run(const PrintCommand& command)
{
    const common::DataPaths paths = common::DataPaths::current();
    // Any non-empty text from refuseOutput stops the run before the customer file is even looked
    // at.
    const QString refused =
        refuseOutput(command.output, {paths.dataFolder, paths.mailDataFolder,
                                      mailing::mailListFolder()});
    if (!refused.isEmpty()) {
        printLine(stderr, QStringLiteral("error: ") + refused);
        return NotWritten;
    }
    if (!platform::fileExists(paths.customerFile)) {
        printLine(stderr, QStringLiteral("error: there is no customer file \"%1\"").arg(paths.customerFile));
        return NotWritten;
    }
    customers::CustomerStore file;
    file.load(paths.customerFile);
    // Every kind other than List prints address blocks.
    return command.kind == PrintCommand::Kind::List ? printList(command, file) : printAddresses(command, file);
}

} // namespace

// The order matters: the platform variable must be set and the handler installed before
// QGuiApplication is constructed, so the offscreen platform is chosen and messages raised during
// start-up are already filtered.
int runCommandLinePrinting(int argc, char** argv)
{
    // Painting needs a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The previous handler is kept so that quietMessages can pass on everything it does not drop.
    g_standardMessages = qInstallMessageHandler(quietMessages);
    QGuiApplication application(argc, argv);
    const QStringList rest = platform::folders::applyCommandLine(QCoreApplication::arguments());
    // rest still starts with the program name, which mid(1) skips.
    const PrintCommandParse parsed = parsePrintCommand(rest.mid(1));
    // A parse failure prints the parser's error and then the usage text.
    if (!parsed.command) {
        printLine(stderr, QStringLiteral("error: ") + parsed.error);
        printLine(stderr, printUsage());
        return NotWritten;
    }
    return platform::runOnTerminal(NotWritten, [&] { return run(*parsed.command); });
}

} // namespace app
