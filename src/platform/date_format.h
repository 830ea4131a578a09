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
#include <vector>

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

// A wall-clock date and time as a date cell holds it.
struct WallClock {
    QDate date;
    QTime time; // 00:00 when the text had none
    // Orders like the moments themselves, without any time-zone arithmetic.
    qint64 sortKey() const;
};

// Reads the date cells of a whole file quickly: the short date format is
// compiled once, and a numeric date in its order is read without QLocale's
// parser. Day and month may have one digit where the format has two
// ("1.2.2020" for dd.MM.yyyy), as dates typed by hand often do; a time in the
// long time format (with or without seconds) may follow. Everything else goes
// to parseDateTime.
class DateReader {
public:
    DateReader(); // with the short date format of now
    std::optional<WallClock> read(QStringView text) const;

private:
    struct Token {
        char kind = 0; // 'd', 'M', 'y' for numbers, 0 for a literal
        int minDigits = 0;
        int maxDigits = 0;
        QString literal;
    };
    // The date at the start of the text; pos: where it ends.
    std::optional<QDate> readDate(QStringView text, qsizetype& pos) const;

    std::vector<Token> m_tokens;
    bool m_fast = false; // the format is one the quick path understands
};

// The day-count representation the settings file's schedule lines use:
// days since 30 December 1899, the fraction being the time of day.
double toDayCount(const QDateTime& moment);
QDateTime fromDayCount(double days);

} // namespace platform::datefmt
