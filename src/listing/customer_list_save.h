#pragma once
// The list's order made permanent: a file in the customer file's own form
// (encoding, mark, line ends) holding the header line and, for every row in
// display order, its 15 cells as shown joined by ';'.
#include <QString>

namespace listing {

class CustomerRows;

// Atomic. False, and nothing written, when there is no row. Throws FileError;
// a file already at the path then stays as it was.
bool writeSortedList(const CustomerRows& rows, const QString& path);

} // namespace listing
