#pragma once
// When an armed mailing schedule starts its run.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace mailing {

// True when the scheduled calendar day is today or earlier and the time of
// day at `now`, in hours and minutes, is at or after the scheduled one
// (seconds do not count). So a schedule whose day has passed fires on a later
// day only from its time of day on.
bool IsScheduleDue(const QDate& scheduledDay, const QTime& scheduledTime, const QDateTime& now);

} // namespace mailing
