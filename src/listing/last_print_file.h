#pragma once
// lastprint.dat in the data folder: the address printing range stored last,
// two lines (first and last record number), each ended by CR LF.
#include <QString>

#include <optional>
#include <utility>

namespace listing {

inline constexpr char kLastPrintFileName[] = "lastprint.dat";

// Writes both values, trimmed, replacing the file; writes nothing and returns
// false when one of them is blank. Throws FileError.
bool storeLastPrintRange(const QString& path, const QString& from, const QString& to);

// The two values stored last, trimmed. nullopt when the file is missing or
// was not written by storeLastPrintRange: fewer than two lines, or a line that
// is not a record number (digits only). Throws FileError when it cannot be read.
std::optional<std::pair<QString, QString>> loadLastPrintRange(const QString& path);

} // namespace listing
