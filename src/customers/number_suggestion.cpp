#include "customers/number_suggestion.h"

#include "common/record_fields.h"
#include "common/trimmed.h"
#include "customers/customer_store.h"

#include <limits>
#include <optional>

namespace customers {

namespace {

uint codeOf(QChar c)
{
    return c.unicode();
}
uint codeOf(char c)
{
    return uchar(c);
}

struct CountedNumber {
    qsizetype prefixLength = 0; // the non-digits in front of the digits
    qint64 value = 0;           // the digits' value, within 32 bits
};

// A trimmed number that can be counted up: non-digits (the prefix), then
// digits only, their value within a signed 32-bit integer. Digits are ASCII
// in every stored form, so this works on text and on stored bytes alike.
template <class View>
std::optional<CountedNumber> countedNumber(View number)
{
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const uint c = codeOf(number[i]);
        const bool digit = c >= '0' && c <= '9';
        if (digit && firstDigit < 0)
            firstDigit = i;
        else if (!digit && firstDigit >= 0)
            return std::nullopt; // a non-digit after a digit ("12A", "A1B2")
    }
    if (firstDigit < 0)
        return std::nullopt;
    // Leading zeros do not count against the 32-bit range.
    qsizetype significant = firstDigit;
    while (significant < number.size() - 1 && codeOf(number[significant]) == '0')
        ++significant;
    if (number.size() - significant > 10)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = significant; i < number.size(); ++i)
        value = value * 10 + (codeOf(number[i]) - '0');
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return CountedNumber{firstDigit, value};
}

} // namespace

QString SuggestCustomerNumber(const QString& lastNumber)
{
    const QString number = common::trimmed(lastNumber);
    const std::optional<CountedNumber> counted = countedNumber(QStringView(number));
    if (!counted)
        return {};
    return common::trimmed(number.left(counted->prefixLength) + QString::number(counted->value + 1));
}

QString SuggestCustomerNumber(const CustomerStore& store)
{
    // The highest number, not the last record's: after the list's order was
    // saved, the last record may hold any number, and its successor may
    // belong to another customer already.
    qsizetype best = -1;
    qint64 bestValue = -1;
    for (qsizetype line = 1; line < store.lineCount(); ++line) {
        const std::optional<CountedNumber> counted =
            countedNumber(common::extractFieldBytes(store.lineBytes(line), 0));
        if (counted && counted->value >= bestValue) {
            best = line;
            bestValue = counted->value;
        }
    }
    if (best < 0)
        return {};
    return SuggestCustomerNumber(store.fromStored(common::extractFieldBytes(store.lineBytes(best), 0)));
}

} // namespace customers
