/*
 * Reads and writes backup.inf and the product catalogue through the platform text-file helpers,
 * and converts the catalogue text between the file and the text field.
 */
#include "settings/config_files.h"

#include "common/trimmed.h"
#include "customers/product_files.h"
#include "platform/atomic_file.h"

namespace settings {

std::optional<QString> readBackupPath(const QString& backupInfPath)
{
    if (!platform::fileExists(backupInfPath))
        return std::nullopt;
    // Every line of the file is kept, joined by '\n', not only the first.
    return platform::readTextFile(backupInfPath).lines.join(QLatin1Char('\n'));
}

bool writeBackupPath(const QString& backupInfPath, const QString& path)
{
    if (common::isBlank(path))
        return false;
    // The path goes through customers::productListLines, as the catalogue text does.
    platform::writeTextFile(backupInfPath, customers::productListLines(path));
    return true;
}

CatalogueText readCatalogueText(const QString& path)
{
    if (!platform::fileExists(path))
        return {};
    platform::TextFileData data = platform::readTextFile(path);
    return {data.lines.join(QLatin1Char('\n')), data.format};
}

bool writeCatalogueText(const QString& path, const QString& text, platform::TextFormat format)
{
    if (common::isBlank(text))
        return false;
    platform::writeTextFile(path, customers::productListLines(text), format);
    return true;
}

QString catalogueForEditing(const QString& text)
{
    QString shown = text;
    // Each CR becomes U+240D, so "a\rb" shows as "a␍b" and stays one line.
    return shown.replace(QLatin1Char('\r'), QChar(0x240D));
}

QString catalogueFromEditing(const QString& rawText)
{
    QString text = rawText;
    // Both separator kinds the field may hold become '\n' before ␍ is turned back into CR.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.replace(QChar(0x240D), QLatin1Char('\r'));
}

} // namespace settings
