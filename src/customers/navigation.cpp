/*
 * Maps each move to the line to show, whether to show it, and the status to report. It works only
 * from the shown line and the last line index, and changes no state.
 */
#include "customers/navigation.h"

namespace customers {

MovePlan planMove(Move move, qsizetype current, qsizetype lastLine)
{
    switch (move) {
    case Move::First:
        return {1, true, MoveStatus::TopOfFile};
    case Move::Previous:
        if (current >= 2)
            return {current - 1, true, MoveStatus::Record};
        return {current, false, MoveStatus::TopOfFile};
    case Move::Next:
        if (current < lastLine)
            return {current + 1, true, MoveStatus::Record};
        return {current, false, MoveStatus::EndOfFile};
    case Move::Last:
        return {lastLine >= 1 ? lastLine : 1, true, MoveStatus::EndOfFile};
    }
    return {current, false, MoveStatus::Record};
}

} // namespace customers
