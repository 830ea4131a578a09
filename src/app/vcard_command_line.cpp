/*
 * Runs the vCard export and import without a display. isCommandLineVCard spots either option in
 * the raw argv. runCommandLineVCard builds a QCoreApplication, takes out the folder options,
 * parses the rest and dispatches inside platform::runOnTerminal. Export loads the customer file
 * and writes the customers into the card file. Import first takes the data folder's lock, then
 * checks the cards against the existing customers, and adds them only when none match or an option
 * says how to treat matches. The lock is deleted again when the import returns or throws.
 */
#include "app/vcard_command_line.h"

#include "common/data_paths.h"
#include "customers/customer_store.h"
#include "customers/data_lock.h"
#include "customers/vcard_import.h"
#include "customers/vcard_reader.h"
#include "customers/vcard_texts.h"
#include "customers/vcard_writer.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/shutdown.h"
#include "platform/system_info.h"
#include "platform/terminal_dialogs.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstring>
#include <optional>

namespace app {

using platform::printLine;

namespace {

const char kExport[] = "--export-vcard";
const char kImport[] = "--import-vcard";

// The values are the exit codes the header lists; NotDone is also the fallback code given to
// runOnTerminal.
enum VCardExitCode { Done = 0, SomeSkipped = 1, NotDone = 2 };

struct VCardCommand {
    bool import = false;
    QString file;
    // Unset when neither --skip-existing nor --add-existing is given; the import then refuses if
    // any card matches an existing customer.
    std::optional<customers::vcard::ExistingCards> existing;
};

QString usage()
{
    return QStringLiteral("usage: ktxclient [--user-dir DIR] [--common-dir DIR] --export-vcard FILE\n"
                          "       ktxclient [--user-dir DIR] [--common-dir DIR] --import-vcard FILE "
                          "[--skip-existing|--add-existing]");
}

bool isOption(const char* arg, const char* option)
{
    const std::size_t length = std::strlen(option);
    return std::strncmp(arg, option, length) == 0 && (arg[length] == '\0' || arg[length] == '=');
}

// nullopt (and why) for arguments it does not take.
std::optional<VCardCommand> parse(const QStringList& args, QString& why)
{
    VCardCommand command;
    bool haveKind = false;
    // Index 0 is skipped as the program name.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool isExport = arg == QLatin1String(kExport) || arg.startsWith(QLatin1String(kExport) + '=');
        const bool isImport = arg == QLatin1String(kImport) || arg.startsWith(QLatin1String(kImport) + '=');
        if (isExport || isImport) {
            if (haveKind) {
                why = QStringLiteral("only one of --export-vcard and --import-vcard at a time");
                return std::nullopt;
            }
            haveKind = true;
            command.import = isImport;
            // With '=', everything after the first '=' is the file: "--import-vcard=a=b.vcf" names
            // a=b.vcf. Otherwise the next argument is taken.
            if (arg.contains(QLatin1Char('=')))
                command.file = arg.section(QLatin1Char('='), 1);
            else if (i + 1 < args.size())
                command.file = args[++i];
            // This fails for an empty name, for a name that looks like an option, and for a bare
            // option at the end, which leaves the file empty.
            if (command.file.isEmpty() || command.file.startsWith(QLatin1String("--"))) {
                why = QStringLiteral("%1 needs the name of the vCard file").arg(arg.section(QLatin1Char('='), 0, 0));
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--skip-existing") || arg == QLatin1String("--add-existing")) {
            const auto choice = arg == QLatin1String("--skip-existing") ? customers::vcard::ExistingCards::Skip
                                                                        : customers::vcard::ExistingCards::Add;
            // Repeating the same choice is accepted; only the two opposite options together fail.
            if (command.existing && *command.existing != choice) {
                why = QStringLiteral("only one of --skip-existing and --add-existing");
                return std::nullopt;
            }
            command.existing = choice;
        } else {
            why = QStringLiteral("unknown argument \"%1\"").arg(arg);
            return std::nullopt;
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (command.existing && !command.import) {
        why = QStringLiteral("--skip-existing and --add-existing belong to --import-vcard");
        return std::nullopt;
    }
    return command;
}

int exportCards(const VCardCommand& command, const common::DataPaths& paths)
{
    // A missing customer file is an error for export, while import starts from an empty store
    // instead.
    if (!platform::fileExists(paths.customerFile)) {
        printLine(stderr, QStringLiteral("error: there is no customer file \"%1\"").arg(paths.customerFile));
        return NotDone;
    }
    customers::CustomerStore store;
    store.load(paths.customerFile);
    const qsizetype count = customers::vcard::exportCustomers(store, nullptr, paths.dataFolder, command.file);
    printLine(stdout, QStringLiteral("%1: %2 customers").arg(command.file).arg(count));
    return Done;
}

int importWhileLocked(const VCardCommand& command, const common::DataPaths& paths)
{
    namespace vcard = customers::vcard;
    customers::CustomerStore store;
    if (platform::fileExists(paths.customerFile))
        store.load(paths.customerFile); // a file that cannot be read is never written over
    vcard::CustomerImport import(command.file, store, paths.dataFolder);
    const auto stop = [] { return platform::shutdownRequested(); };
    const vcard::ImportCheck check = import.check(stop);
    // When cards match customers and no option was given, the whole import is refused before
    // anything is written, e.g. 3 of 40 cards matching means none are added.
    if (check.existing > 0 && !command.existing) {
        printLine(stderr, QStringLiteral("error: %1 of the %2 cards are customers already (same e-mail address or "
                                         "number); nothing imported. Add --skip-existing or --add-existing.")
                              .arg(check.existing)
                              .arg(check.cards));
        return NotDone;
    }
    const vcard::ImportResult result =
        import.run(command.existing.value_or(vcard::ExistingCards::Skip), paths.customerFile, stop);
    printLine(stdout, QStringLiteral("%1: %2 customers added, %3 skipped as customers already")
                          .arg(command.file)
                          .arg(result.added)
                          .arg(result.skipped));
    // Skipped cards give exit code 1 even though the other cards were added.
    return result.skipped > 0 ? SomeSkipped : Done;
}

int importCards(const VCardCommand& command, const common::DataPaths& paths)
{
    // The data folder is created first so the lock file can be made in it.
    if (const QString error = common::ensureFolder(paths.dataFolder); !error.isEmpty()) {
        printLine(stderr, QStringLiteral("error: ") + error);
        return NotDone;
    }
    // As a copy with a window: only the holder of the lock changes the file.
    if (!customers::tryCreateLock(paths.lockFile, platform::sysinfo::loginName(), QDateTime::currentDateTime())) {
        // The lock could not be created, so its holder's name and time are read back for the
        // message.
        const customers::LockHolder holder = customers::readLock(paths.lockFile);
        printLine(stderr, QStringLiteral("error: the customer data are in use by %1 since %2 (lock file %3); "
                                         "nothing imported")
                              .arg(holder.user, holder.time, paths.lockFile));
        return NotDone;
    }
    // Release is declared only after this copy made the lock, so a lock held by another copy is
    // never deleted. It deletes the lock whenever importCards leaves, by return or by exception.
    struct Release {
        QString lock;
        ~Release() { platform::tryDeleteFile(lock); }
    } release{paths.lockFile};
    try {
        return importWhileLocked(command, paths);
    } catch (const customers::vcard::ReadError& e) {
        printLine(stderr, QStringLiteral("error: %1: %2; nothing imported")
                              .arg(command.file, customers::vcardTexts(1).describe(e)));
    } catch (const platform::AppError& e) {
        printLine(stderr, QStringLiteral("error: %1; nothing imported").arg(e.message()));
    }
    return NotDone;
}

} // namespace

bool isCommandLineVCard(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (isOption(argv[i], kExport) || isOption(argv[i], kImport))
            return true;
    return false;
}

int runCommandLineVCard(int argc, char** argv)
{
    // The application object must exist before arguments() and the folder options can be read.
    QCoreApplication application(argc, argv);
    const QStringList rest = platform::folders::applyCommandLine(QCoreApplication::arguments());
    QString why;
    const std::optional<VCardCommand> command = parse(rest, why);
    if (!command) {
        printLine(stderr, QStringLiteral("error: ") + why);
        printLine(stderr, usage());
        return NotDone;
    }
    // Stopped by a signal, the import ends between cards and writes nothing.
    platform::requestShutdownOnSignals();
    return platform::runOnTerminal(NotDone, [&] {
        // The data paths are read only after the folder options were applied.
        const common::DataPaths paths = common::DataPaths::current();
        return command->import ? importCards(*command, paths) : exportCards(*command, paths);
    });
}

} // namespace app
