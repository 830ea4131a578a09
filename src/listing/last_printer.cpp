/*
 * Keeps one printer name per printout in a line-based file, each line tagged with the printout's
 * prefix. Reading returns the text after the first line bearing that prefix; writing rewrites the
 * whole file with the other printout's lines kept and this printout's line appended last.
 */
#include "listing/last_printer.h"

#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace listing {

namespace {

QString prefix(Printout printout)
{
    return printout == Printout::Labels ? QStringLiteral("labels=") : QStringLiteral("list=");
}

QStringList storedLines(const QString& path)
{
    if (!platform::fileExists(path))
        return {};
    return platform::readTextFile(path).lines;
}

} // namespace

QString lastPrinter(const QString& dataFolder, Printout printout)
{
    try {
        // Read errors are swallowed here, so a damaged file reads as no printer instead of
        // throwing.
        for (const QString& line : storedLines(dataFolder + QLatin1String(kPrinterInfName)))
            if (line.startsWith(prefix(printout)))
                return line.mid(prefix(printout).size());
    } catch (const platform::AppError&) {
    }
    return {};
}

void rememberPrinter(const QString& dataFolder, Printout printout, const QString& printer)
{
    const QString path = dataFolder + QLatin1String(kPrinterInfName);
    QStringList lines;
    // Old lines for this printout and empty lines are dropped, so after the write exactly one line
    // carries this prefix.
    for (const QString& line : storedLines(path))
        if (!line.startsWith(prefix(printout)) && !line.isEmpty())
            lines.append(line);
    lines.append(prefix(printout) + printer);
    platform::writeTextFile(path, lines);
}

} // namespace listing
