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

// A call to the number (digits only): "tel:" and the digits.
QUrl telUrl(const QString& digits);

} // namespace customers
