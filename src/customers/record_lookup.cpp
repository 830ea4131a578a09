#include "customers/record_lookup.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

#include <optional>

namespace customers {

qsizetype findRecordByNumber(const CustomerStore& store, const QString& number, qsizetype preferred)
{
    const QString wanted = common::Trimmed(number);
    const std::optional<QByteArray> stored = store.toStored(wanted);
    if (!stored)
        return -1;
    auto holds = [&](qsizetype line) { return common::ExtractFieldBytes(store.lineBytes(line), 0) == *stored; };
    if (preferred >= 1 && preferred < store.lineCount() && holds(preferred))
        return preferred;
    for (qsizetype line = 1; line < store.lineCount(); ++line) {
        if (holds(line))
            return line;
    }
    return -1;
}

} // namespace customers
