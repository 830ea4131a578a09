#pragma once
#include <QString>

namespace customers {

// The save command's plausibility test: the trimmed address holds an '@' with
// a '.' somewhere after it; dots before the '@' are fine. Empty is implausible.
bool IsEmailPlausible(const QString& address);

} // namespace customers
