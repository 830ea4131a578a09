#pragma once
// Where the editor's first/previous/next/last commands go and what the status
// bar says afterwards.
#include <QtGlobal>

namespace customers {

enum class Move { First, Previous, Next, Last };
enum class MoveStatus { TopOfFile, Record, EndOfFile };

struct MovePlan {
    qsizetype record = 0; // the line index to show
    bool show = false;    // false: the shown record stays as it is
    MoveStatus status = MoveStatus::Record;
};

// current: the shown line index; lastLine: the store's last line index (0 when
// it holds the header alone).
MovePlan planMove(Move move, qsizetype current, qsizetype lastLine);

} // namespace customers
