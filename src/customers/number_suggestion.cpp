#include "customers/number_suggestion.h"

#include "common/trimmed.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"

#include <limits>

namespace customers {

QString SuggestCustomerNumber(const QString& lastNumber)
{
    const QString number = common::Trimmed(lastNumber);
    if (number.isEmpty() || number == QLatin1String("-"))
        return {};

    QString prefix;
    QString digits;
    qsizetype lastNonDigit = 0; // position counted from 1
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else {
            prefix += c;
            lastNonDigit = i + 1;
        }
    }
    if (digits.isEmpty())
        return {};
    if (!prefix.isEmpty() && prefix.size() < lastNonDigit)
        return {};

    // Leading zeros do not count against the 32-bit range.
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() - 1 && digits[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    const QStringView significant = QStringView(digits).mid(firstSignificant);
    if (significant.size() > 10)
        return {};
    const qint64 value = significant.toLongLong();
    if (value > std::numeric_limits<qint32>::max())
        return {};
    return common::Trimmed(prefix + QString::number(value + 1));
}

QString SuggestCustomerNumber(const CustomerStore& store)
{
    if (store.recordCount() < 1)
        return {};
    return SuggestCustomerNumber(splitCustomerLine(store.line(store.lineCount() - 1))[PosNumber]);
}

} // namespace customers
