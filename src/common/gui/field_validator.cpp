/*
 * Implements the field validator: validate removes forbidden characters in place, moves the cursor
 * back by the number removed before it, and then applies the typing limit.
 */
#include "common/gui/field_validator.h"

namespace common {

FieldValidator::FieldValidator(QObject* parent, int maxTyped)
    : QValidator(parent), m_maxTyped(maxTyped)
{
}

bool FieldValidator::isForbidden(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QValidator::State FieldValidator::validate(QString& input, int& pos) const
{
    // Compacts the string in place: out is the write index, which never runs ahead of the read
    // index i.
    qsizetype out = 0;
    int removedBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (isForbidden(input[i])) {
            if (i < pos)
                ++removedBeforeCursor;
            continue;
        }
        input[out++] = input[i];
    }
    input.truncate(out);
    // Example: input "a;b" with the cursor at 3 becomes "ab" with the cursor at 2.
    pos -= removedBeforeCursor;
    // The limit is raised to the length announced through allowLength. With maxTyped 10 and
    // allowed 14, a 14-character text is accepted and a 15-character one is Invalid.
    if (m_maxTyped > 0 && input.size() > qMax(m_maxTyped, m_allowed))
        return Invalid;
    return Acceptable;
}

} // namespace common
