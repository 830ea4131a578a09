#pragma once
// The program's one meaning of "trimmed": every character with a code of 32
// or less (blanks and control characters) removed from both ends. Unlike
// QString::trimmed() it removes NUL and other control characters and keeps
// Unicode spaces such as U+00A0.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace common {

QString trimmed(QStringView text);
QStringView trimmedView(QStringView text); // the same, without a copy
QByteArrayView trimmedView(QByteArrayView bytes); // the same rule on bytes
bool isBlank(QStringView text); // nothing left after trimming

} // namespace common
