#pragma once
// The customer number offered for a new record: the highest number in the
// file with its digits counted up by one ("1001" -> "1002", "K-0099" ->
// "K-100"), so the number offered belongs to nobody yet.
#include <QString>

namespace customers {

class CustomerStore;

// The successor of one number; empty when there is none: no digits, a digit
// before a non-digit ("12A", "A1B2"), the number "-", or digits beyond a
// signed 32-bit value.
QString SuggestCustomerNumber(const QString& lastNumber);

// The successor of the store's highest number: among the records whose
// number can be counted up, the one with the largest value (the later one
// of equal values); empty when no record's number can be.
QString SuggestCustomerNumber(const CustomerStore& store);

} // namespace customers
