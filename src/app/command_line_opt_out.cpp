/*
 * Changes or prints the opt-out list from a terminal. The arguments left after the folder options
 * must form exactly one command: list the entries, add an address with today's date, or remove
 * one. The command works on the file at mailing::optOutListPath(). isCommandLineOptOut checks the
 * raw argv before any Qt object exists. runCommandLineOptOut then builds a QCoreApplication,
 * parses strictly and runs the command inside runOnTerminal.
 */
#include "app/command_line_opt_out.h"

#include "mailing/opt_out_list.h"
#include "platform/app_folders.h"
#include "platform/terminal_dialogs.h"

#include <QCoreApplication>
#include <QDate>

#include <cstring>
#include <optional>

namespace app {

using platform::printLine;

// Its own namespace: the command-line files are compiled together in one unit.
namespace opt_out_command {
namespace {

// Exit 0 also covers an address that was already on the list or was not on it; only wrong input
// and file trouble give 2.
enum ExitCode { Done = 0, Failed = 2 };

// The order must match kOptions, because int(action) is used as the index of the option's name.
enum class Action { OptOut, OptIn, List };

struct Command {
    Action action = Action::List;
    QString address;
};

// Index 2, the list command, takes no address; the other two are indexed by Action.
const char* const kOptions[] = {"--opt-out", "--opt-in", "--list-opt-outs"};

// nullopt unless the arguments (folder options taken out) are exactly one
// command with its address.
std::optional<Command> parseArguments(const QStringList& arguments)
{
    // Drops the program name. Accepted forms are "--opt-out ADDR", "--opt-out=ADDR" and the same
    // for --opt-in; any extra word gives nullopt.
    const QStringList args = arguments.mid(1);
    // Only the bare word counts; "--list-opt-outs=x" or anything after it is rejected.
    if (args == QStringList{QLatin1String(kOptions[2])})
        return Command{Action::List, {}};
    for (const Action action : {Action::OptOut, Action::OptIn}) {
        const QString option = QLatin1String(kOptions[int(action)]);
        if (args.size() == 2 && args[0] == option)
            return Command{action, args[1]};
        if (args.size() == 1 && args[0].startsWith(option + QLatin1Char('=')))
            return Command{action, args[0].mid(option.size() + 1)};
    }
    return std::nullopt;
}

int run(const Command& command)
{
    const QString path = mailing::optOutListPath();
    switch (command.action) {
    case Action::List: {
        const mailing::OptOutList list = mailing::OptOutList::load(path);
        // Prints one address per line with its added date in ISO form, separated by a tab.
        for (const mailing::OptOutEntry& e : list.entries())
            printLine(stdout, e.address + QLatin1Char('\t') + e.added.toString(Qt::ISODate));
        return Done;
    }
    case Action::OptOut:
        // Only adding checks the address. --opt-in passes whatever it got to removeOptOut, which
        // then reports that it was not on the list.
        if (!mailing::isOptOutAddress(command.address)) {
            printLine(stderr, QStringLiteral("error: \"%1\" is not an e-mail address").arg(command.address));
            return Failed;
        }
        // addOptOut returns false when the address was already listed. Both cases exit 0, and the
        // messages show the trimmed address.
        printLine(stdout, mailing::addOptOut(command.address, QDate::currentDate(), path)
                              ? QStringLiteral("%1 opted out (%2)").arg(command.address.trimmed(), path)
                              : QStringLiteral("%1 was already on the opt-out list").arg(command.address.trimmed()));
        return Done;
    case Action::OptIn:
        printLine(stdout, mailing::removeOptOut(command.address, path)
                              ? QStringLiteral("%1 taken off the opt-out list").arg(command.address.trimmed())
                              : QStringLiteral("%1 was not on the opt-out list").arg(command.address.trimmed()));
        return Done;
    }
    // Reached only for an Action value outside the three cases.
    return Failed;
}

} // namespace
} // namespace opt_out_command

// Each of the three options counts as an exact word or followed by '=', the same prefix test as
// for --send-mailing.
bool isCommandLineOptOut(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : opt_out_command::kOptions) {
            const std::size_t length = std::strlen(option);
            if (std::strncmp(argv[i], option, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    return false;
}

int runCommandLineOptOut(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList rest = platform::folders::applyCommandLine(QCoreApplication::arguments());
    const std::optional<opt_out_command::Command> command = opt_out_command::parseArguments(rest);
    if (!command) {
        printLine(stderr, QStringLiteral("usage: ktxclient [--user-dir DIR] [--common-dir DIR] "
                                         "--opt-out ADDRESS | --opt-in ADDRESS | --list-opt-outs"));
        return opt_out_command::Failed;
    }
    return platform::runOnTerminal(opt_out_command::Failed, [&] { return opt_out_command::run(*command); });
}

} // namespace app
