#include "customers/email_check.h"

#include "common/trimmed.h"

namespace customers {

bool IsEmailPlausible(const QString& address)
{
    const QString text = common::trimmed(address);
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // Dots before the '@' are common ("first.last@..."); the domain needs one.
    return at >= 0 && text.indexOf(QLatin1Char('.'), at + 1) > at;
}

} // namespace customers
