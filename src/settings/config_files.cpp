#include "settings/config_files.h"

#include "common/trimmed.h"
#include "customers/product_files.h"
#include "platform/atomic_file.h"

namespace settings {

std::optional<QString> readBackupPath(const QString& backupInfPath)
{
    if (!platform::fileExists(backupInfPath))
        return std::nullopt;
    return platform::readTextFile(backupInfPath).lines.join(QLatin1Char('\n'));
}

bool writeBackupPath(const QString& backupInfPath, const QString& path)
{
    if (common::IsBlank(path))
        return false;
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
    if (common::IsBlank(text))
        return false;
    platform::writeTextFile(path, customers::productListLines(text), format);
    return true;
}

} // namespace settings
