#include "customers/email_check.h"

#include "common/trimmed.h"

namespace customers {

bool IsEmailPlausible(const QString& address)
{
    const QString text = common::Trimmed(address);
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return at >= 0 && dot >= 0 && at < dot;
}

} // namespace customers
