/*
 * Maps customer numbers to product-file paths in the data folder, and reads, writes, deletes and
 * lists those files and the catalogue. Every per-customer path goes through productFilePath, which
 * rejects numbers holding a path separator, a NUL, or "." or "..". With such a number, reading
 * sees no file, writing throws and deleting does nothing.
 */
#include "customers/product_files.h"

#include "common/trimmed.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <QDir>

#include <cerrno>

namespace customers {

bool isSafeProductNumber(const QString& trimmedNumber)
{
    if (trimmedNumber == QLatin1String(".") || trimmedNumber == QLatin1String(".."))
        return false;
    for (const QChar c : trimmedNumber) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

std::optional<QString> productFilePath(const QString& dataFolder, const QString& number)
{
    const QString name = common::trimmed(number);
    if (!isSafeProductNumber(name))
        return std::nullopt;
    // For example, folder "data/" and number " 1001 " give "data/1001product.dat", and a blank
    // number gives the shared "data/product.dat".
    return dataFolder + name + QLatin1String(kProductFileSuffix);
}

std::optional<QStringList> readProductFile(const QString& dataFolder, const QString& number)
{
    const auto path = productFilePath(dataFolder, number);
    if (!path || !platform::fileExists(*path))
        return std::nullopt;
    return platform::readTextFile(*path).lines;
}

QStringList productListLines(const QString& listText)
{
    if (listText.isEmpty())
        return {};
    QStringList lines = listText.split(QLatin1Char('\n'));
    // Without this, "a\nb\n" would give three lines, the last one empty.
    if (listText.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void writeProductFile(const QString& dataFolder, const QString& number, const QString& listText)
{
    const auto path = productFilePath(dataFolder, number);
    // An unsafe number is reported as a write failure with EINVAL, naming the path it would have
    // formed.
    if (!path)
        throw platform::FileError::writeFailed(dataFolder + common::trimmed(number) + QLatin1String(kProductFileSuffix),
                                               EINVAL);
    platform::replaceTextFile(*path, productListLines(listText));
}

void deleteProductFile(const QString& dataFolder, const QString& number)
{
    if (const auto path = productFilePath(dataFolder, number); path && platform::fileExists(*path))
        platform::deleteFile(*path);
}

QSet<QString> numbersWithProductFiles(const QString& dataFolder)
{
    QSet<QString> numbers;
    const QString suffix = QLatin1String(kProductFileSuffix);
    for (const QString& name : QDir(dataFolder).entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden))
        numbers.insert(name.chopped(suffix.size()));
    return numbers;
}

QStringList readProductCatalogue(const QString& path)
{
    if (!platform::fileExists(path))
        return {};
    return platform::readTextFile(path).lines;
}

bool productListAccepts(const QString& listText, const QString& item)
{
    // This is a plain substring test, so "Pen" is refused when the list already holds "Pencil".
    return !listText.contains(item);
}

} // namespace customers
