#pragma once
// What the customer window's mail and dial buttons hand to the desktop.
#include <QString>
#include <QUrl>

namespace customers {

// The characters '0' to '9' of the text, in order.
QString DigitsOnly(const QString& text);

// A new message to the address: "mailto:" and the address percent-encoded,
// so that blanks, '?', '&' or '#' in the field stay part of the address and
// cannot add a subject, a body or further recipients.
QUrl mailtoUrl(const QString& address);

// The number to dial from a telephone field: its digits, with a leading '+'
// when the first digit or plus sign of the field is a plus sign, so that
// "+49 30 1234" stays the global number "+49301234". Empty without digits.
QString dialString(const QString& field);

// A call to the number (digits, a leading '+' for a global number):
// "tel:" and the number (RFC 3966).
QUrl telUrl(const QString& number);

} // namespace customers
