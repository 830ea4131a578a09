#pragma once
// Finding a customer by number: the record whose number field, trimmed, is
// exactly the number (not a record that merely holds those digits somewhere).
#include "customers/customer_store.h"

namespace customers {

// The line (>= 1) of that record: `preferred` when that line holds it (one of
// several customers sharing a number), else the first line that does; -1 when
// no record does.
qsizetype findRecordByNumber(const CustomerStore& store, const QString& number, qsizetype preferred = -1);

// The first line other than `except` whose record has this number; -1 when
// no other record has it.
qsizetype findOtherRecordWithNumber(const CustomerStore& store, const QString& number, qsizetype except);

} // namespace customers
