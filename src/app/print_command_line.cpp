/*
 * Parses the arguments of windowless PDF printing into a PrintCommand and checks its output path.
 * isCommandLinePrinting scans the raw argv for either print option, so the caller can pick this
 * mode early. parsePrintCommand walks the remaining arguments once, collecting values, and only
 * afterwards checks how they combine. It returns a command or the first error found. refuseOutput
 * is a separate check of the chosen file against the program's folders.
 */
#include "app/print_command_line.h"

#include "listing/druck_texts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace app {

namespace {

const char kAddresses[] = "--print-addresses";
const char kList[] = "--print-list";

// "--name value" or "--name=value"; advances i past what it took.
std::optional<QString> optionValue(const QStringList& args, qsizetype& i, const QString& name, bool& missing)
{
    const QString& arg = args[i];
    missing = false;
    if (arg.startsWith(name + QLatin1Char('=')))
        return arg.mid(name.size() + 1);
    // An argument that only starts with the name, such as --fromage for --from, is not this
    // option.
    if (arg != name)
        return std::nullopt;
    // A bare option as the last argument sets missing and returns an empty value. The caller still
    // enters its branch and reports the missing value itself.
    if (i + 1 >= args.size()) {
        missing = true;
        return QString();
    }
    return args[++i];
}

// A whole number of at least 1, digits only.
std::optional<qint64> recordNumber(const QString& text)
{
    // Only ASCII digits pass, so signs, spaces and other scripts' digits are refused. toLongLong
    // then fails on overflow, and 0 is refused: "12" gives 12, while "+3" and "0" give nothing.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 1 ? std::optional<qint64>(value) : std::nullopt;
}

PrintCommandParse fail(const QString& why)
{
    return PrintCommandParse{std::nullopt, why};
}

} // namespace

bool isCommandLinePrinting(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {kAddresses, kList}) {
            const std::size_t length = std::strlen(option);
            // The character after the name must end the argument or be '=', so --print-listing
            // does not count.
            if (std::strncmp(argv[i], option, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

QString printUsage()
{
    return QStringLiteral(
        "usage: ktxclient [--user-dir DIR] [--common-dir DIR] --print-addresses FILE.pdf "
        "[--from N] [--to M] [--layout de|uk|us]\n"
        "       ktxclient [--user-dir DIR] [--common-dir DIR] --print-list FILE.pdf [--language de|en]");
}

PrintCommandParse parsePrintCommand(const QStringList& args)
{
    PrintCommand command;
    bool haveKind = false;
    std::optional<QString> layout, language;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool missing = false;
        const QString arg = args[i];
        // take advances i when it consumes a separate value, so the loop's ++i then moves past
        // that value.
        auto take = [&](const char* name) { return optionValue(args, i, QLatin1String(name), missing); };
        std::optional<QString> value;
        // value does not tell which print option matched, so the kind is taken from the argument's
        // text.
        if ((value = take(kAddresses)) || (value = take(kList))) {
            if (haveKind)
                return fail(QStringLiteral("only one of --print-addresses and --print-list at a time"));
            haveKind = true;
            command.kind = arg.startsWith(QLatin1String(kList)) ? PrintCommand::Kind::List
                                                                 : PrintCommand::Kind::Addresses;
            // A following option is not taken as the file name: "--print-list --language en" fails
            // here instead of writing a file called --language.
            if (missing || value->isEmpty() || value->startsWith(QLatin1String("--")))
                return fail(QStringLiteral("%1 needs the name of the PDF file to write").arg(arg.section('=', 0, 0)));
            command.output = *value;
        } else if ((value = take("--from")) || (value = take("--to"))) {
            const bool isFrom = arg.startsWith(QLatin1String("--from"));
            const QString name = isFrom ? QStringLiteral("--from") : QStringLiteral("--to");
            // The value is trimmed for the check, but the error quotes it as given.
            const std::optional<qint64> n = recordNumber(value->trimmed());
            if (missing || !n)
                return fail(QStringLiteral("%1: \"%2\" is not a record number (a whole number of at least 1)")
                                .arg(name, *value));
            (isFrom ? command.from : command.to) = n;
        } else if ((value = take("--layout"))) {
            // A missing value is stored as an empty string rather than left unset. The checks
            // below still see the option as given and reject it.
            layout = missing ? QString() : *value;
        } else if ((value = take("--language"))) {
            language = missing ? QString() : *value;
        } else {
            return fail(QStringLiteral("unknown argument \"%1\"").arg(arg));
        }
    }
    if (!haveKind)
        return fail(QStringLiteral("--print-addresses or --print-list is missing"));

    if (command.kind == PrintCommand::Kind::Addresses) {
        if (language)
            return fail(QStringLiteral("--language belongs to --print-list (addresses take --layout)"));
        const QString l = layout.value_or(QStringLiteral("de"));
        if (l == QLatin1String("de"))
            command.layout = listing::AddressLayout::German;
        else if (l == QLatin1String("uk"))
            command.layout = listing::AddressLayout::UK;
        else if (l == QLatin1String("us"))
            command.layout = listing::AddressLayout::US;
        else
            return fail(QStringLiteral("--layout: \"%1\" is none of de, uk, us").arg(l));
        command.language = command.layout == listing::AddressLayout::German ? 0 : 1;
        // Checked only when both bounds are given; a single bound passes here.
        if (command.from && command.to && *command.to < *command.from)
            return fail(QStringLiteral("%1 (--from %2 --to %3)")
                            .arg(listing::druckTexts(command.language).rangeError)
                            .arg(*command.from)
                            .arg(*command.to));
    } else {
        // Range and layout options are refused for the list even when their values are valid, e.g.
        // "--print-list a.pdf --from 3".
        if (layout || command.from || command.to)
            return fail(QStringLiteral("--from, --to and --layout belong to --print-addresses"));
        const QString l = language.value_or(QStringLiteral("de"));
        if (l == QLatin1String("de"))
            command.language = 0;
        else if (l == QLatin1String("en"))
            command.language = 1;
        else
            return fail(QStringLiteral("--language: \"%1\" is neither de nor en").arg(l));
    }
    return PrintCommandParse{command, {}};
}

QString refuseOutput(const QString& output, const QStringList& programFolders)
{
    const QFileInfo file(output);
    // A name ending in .pdf, in any letter case, is allowed anywhere, even in a program folder.
    if (file.fileName().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return {};
    // canonicalPath follows symbolic links and is empty for a folder that does not exist. The
    // isEmpty check below keeps two such empty paths from matching.
    const QString folder = file.absoluteDir().canonicalPath();
    for (const QString& programFolder : programFolders) {
        const QString canonical = QDir(programFolder).canonicalPath();
        if (!canonical.isEmpty() && canonical == folder)
            return QStringLiteral("\"%1\" lies in the program's folder \"%2\" and is not a PDF file: it would "
                                  "replace one of the program's own files (give a name ending in .pdf)")
                .arg(output, QDir::toNativeSeparators(programFolder));
    }
    return {};
}

} // namespace app
