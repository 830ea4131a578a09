/*
 * Strips every character with a code of 32 or less from both ends of text or bytes, as a view over
 * the input or as a copy, and tests text for blankness by the same rule.
 */
#include "common/trimmed.h"

namespace common {

QString trimmed(QStringView text)
{
    return trimmedView(text).toString();
}

QStringView trimmedView(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 32)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= 32)
        text.chop(1);
    return text;
}

QByteArrayView trimmedView(QByteArrayView bytes)
{
    // The cast makes bytes above 127 compare as large, so they are never trimmed.
    while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.front()) <= ' ')
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) <= ' ')
        bytes.chop(1);
    return bytes;
}

bool isBlank(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace common
