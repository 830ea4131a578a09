/*
 * Saves and reloads the two ends of the last address printing range as the first two lines of a
 * text file. Storing refuses a blank end but keeps any other text; loading gives nullopt unless
 * both stored lines, trimmed, are record numbers.
 */
#include "listing/last_print_file.h"

#include "common/trimmed.h"
#include "listing/address_sheet.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"

namespace listing {

namespace {

// Digits only, as the range fields take them.
bool isRecordNumber(const QString& text)
{
    // An empty text or one longer than kRangeFieldDigits fails before the digit check.
    if (text.isEmpty() || text.size() > kRangeFieldDigits)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool storeLastPrintRange(const QString& path, const QString& from, const QString& to)
{
    const QString a = common::trimmed(from);
    const QString b = common::trimmed(to);
    if (a.isEmpty() || b.isEmpty())
        return false;
    platform::writeTextFile(path, {a, b});
    return true;
}

std::optional<std::pair<QString, QString>> loadLastPrintRange(const QString& path)
{
    if (!platform::fileExists(path))
        return std::nullopt;
    const QStringList lines = platform::readTextFile(path).lines;
    if (lines.size() < 2)
        return std::nullopt;
    // Lines after the second are ignored; both are trimmed before the check.
    const QString a = common::trimmed(lines[0]);
    const QString b = common::trimmed(lines[1]);
    if (!isRecordNumber(a) || !isRecordNumber(b))
        return std::nullopt;
    return std::pair{a, b};
}

} // namespace listing
