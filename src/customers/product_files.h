#pragma once
// The product catalogue (config.dat) and the customers' product files: the
// data folder + the trimmed customer number + "product.dat". Customers without
// a number share "product.dat".
//
// The number comes from a free-text field and becomes part of a file name. A
// number holding '/', '\' or NUL, or that is "." or "..", is not used as a
// name at all, so no file outside the data folder is ever read, written or
// deleted because of a customer number: reading finds no file, writing fails
// with FileError, deleting does nothing.
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace customers {

inline constexpr char kProductFileSuffix[] = "product.dat";

bool isSafeProductNumber(const QString& trimmedNumber);

// The product file of a number (trimmed here); nullopt for an unsafe number.
std::optional<QString> productFilePath(const QString& dataFolder, const QString& number);

// The lines of a customer's product file; nullopt when there is none.
// Throws FileError when it exists and cannot be read.
std::optional<QStringList> readProductFile(const QString& dataFolder, const QString& number);

// Writes the product list's text (lines separated by '\n'; a final line end
// makes no extra line) replacing the file, every line ending with CR LF.
// Throws FileError, also for an unsafe number.
void writeProductFile(const QString& dataFolder, const QString& number, const QString& listText);

// The numbers that have a product file in the data folder ("" for the
// shared "product.dat").
QSet<QString> numbersWithProductFiles(const QString& dataFolder);

// Deletes a customer's product file when it exists. Throws FileError when it
// stays.
void deleteProductFile(const QString& dataFolder, const QString& number);

// The catalogue's lines, unchanged; empty when the file does not exist.
// Throws FileError when it exists and cannot be read.
QStringList readProductCatalogue(const QString& path);

// The product list's lines as the operator sees them.
QStringList productListLines(const QString& listText);

// The picked catalogue item is added unless the list's text already contains
// it anywhere (exact case).
bool productListAccepts(const QString& listText, const QString& item);

} // namespace customers
