#pragma once
// The customer number offered for a new record: the last record's number with
// its digits counted up by one ("1001" -> "1002", "K-0099" -> "K-100").
#include <QString>

namespace customers {

class CustomerStore;

// The suggestion for a number; empty when there is none: no digits, a digit
// before a non-digit ("12A", "A1B2"), the number "-", or digits beyond a
// signed 32-bit value.
QString SuggestCustomerNumber(const QString& lastNumber);

// The suggestion after the last record of the store (empty without records).
QString SuggestCustomerNumber(const CustomerStore& store);

} // namespace customers
