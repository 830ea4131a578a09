#pragma once
#include <QString>

namespace customers {

// The save command's plausibility test: the trimmed address holds an '@' and a
// '.', and the first '@' comes before the first '.'. Empty is implausible.
bool IsEmailPlausible(const QString& address);

} // namespace customers
