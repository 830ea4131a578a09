#include "customers/record_lookup.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

#include <optional>

namespace customers {

namespace {

bool holds(const CustomerStore& store, qsizetype line, const QByteArray& storedNumber)
{
    return common::extractFieldBytes(store.lineBytes(line), 0) == storedNumber;
}

// The first line other than `except` that holds the number; -1 when none does.
qsizetype firstLineWith(const CustomerStore& store, const QByteArray& storedNumber, qsizetype except)
{
    for (qsizetype line = 1; line < store.lineCount(); ++line) {
        if (line != except && holds(store, line, storedNumber))
            return line;
    }
    return -1;
}

} // namespace

qsizetype findRecordByNumber(const CustomerStore& store, const QString& number, qsizetype preferred)
{
    const std::optional<QByteArray> stored = store.toStored(common::trimmed(number));
    if (!stored)
        return -1;
    // Checking the preferred line first keeps the shown record when several customers share a
    // number, instead of jumping to the first of them.
    if (preferred >= 1 && preferred < store.lineCount() && holds(store, preferred, *stored))
        return preferred;
    return firstLineWith(store, *stored, -1);
}

qsizetype findOtherRecordWithNumber(const CustomerStore& store, const QString& number, qsizetype except)
{
    const std::optional<QByteArray> stored = store.toStored(common::trimmed(number));
    return stored ? firstLineWith(store, *stored, except) : -1;
}

} // namespace customers
