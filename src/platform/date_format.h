#pragma once
// The system's date and time formats, as the data files store them.
//  short date: the locale's short date with a four-digit year
//              (14.03.2024 German, 3/14/2024 US English)
//  long time:  hours, minutes and seconds, no time zone
// The locale is the one LC_ALL / LC_TIME / LANG select; the C locale uses the
// US English formats.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace platform::datefmt {

QLocale locale();
void setLocale(const QLocale& locale); // tests pin a locale; QLocale::system() by default

// The locale whose formats the program's UI language stands for: German
// (Germany) for 0, English (United States) for any other value. For files
// that must read the same whoever writes them (a cron job has no locale).
QLocale localeForLanguage(int language);

QString shortDateFormat();
QString longTimeFormat();
QString shortDateFormat(const QLocale& locale);
QString longTimeFormat(const QLocale& locale);

QString formatShortDate(const QDate& date);
QString formatLongTime(const QTime& time);
// Short date, a blank, long time: "14.03.2024 10:15:32".
QString formatDateTime(const QDateTime& moment);
QString formatDateTime(const QDateTime& moment, const QLocale& locale);
// Same, but the time is left out when it is exactly midnight.
QString formatDateTimeCompact(const QDateTime& moment);

// Reads what formatDateTime/formatDateTimeCompact write (a date alone, or a
// date and a time with or without seconds); nullopt when it is none of them.
std::optional<QDateTime> parseDateTime(const QString& text);
std::optional<QDateTime> parseDateTime(const QString& text, const QLocale& locale);

// The day-count representation the settings file's schedule lines use:
// days since 30 December 1899, the fraction being the time of day.
double toDayCount(const QDateTime& moment);
QDateTime fromDayCount(double days);

} // namespace platform::datefmt
