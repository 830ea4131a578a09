/*
 * Decides whether a schedule is due, to minute precision.
 */
#include "mailing/schedule.h"

namespace mailing {

bool IsScheduleDue(const QDate& scheduledDay, const QTime& scheduledTime, const QDateTime& now)
{
    if (scheduledDay > now.date())
        return false;
    const QTime clock = now.time();
    const int nowMinutes = clock.hour() * 60 + clock.minute();
    const int dueMinutes = scheduledTime.hour() * 60 + scheduledTime.minute();
    // Example: scheduled yesterday at 14:30, now 09:00 gives false; from 14:30 on it is true.
    return nowMinutes >= dueMinutes;
}

} // namespace mailing
