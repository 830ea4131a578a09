#include "platform/date_format.h"

#include <cmath>

namespace platform::datefmt {

namespace {

std::optional<QLocale> g_locale;

QLocale effective()
{
    QLocale l = g_locale ? *g_locale : QLocale::system();
    if (l.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return l;
}

const QDate kEpoch(1899, 12, 30);

} // namespace

QLocale locale()
{
    return effective();
}

void setLocale(const QLocale& locale)
{
    g_locale = locale;
}

QLocale localeForLanguage(int language)
{
    return language == 0 ? QLocale(QLocale::German, QLocale::Germany)
                         : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString shortDateFormat(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString longTimeFormat(const QLocale& locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}

QString shortDateFormat()
{
    return shortDateFormat(effective());
}

QString longTimeFormat()
{
    return longTimeFormat(effective());
}

QString formatShortDate(const QDate& date)
{
    return effective().toString(date, shortDateFormat());
}

QString formatLongTime(const QTime& time)
{
    return effective().toString(time, longTimeFormat());
}

QString formatDateTime(const QDateTime& moment, const QLocale& locale)
{
    return locale.toString(moment.date(), shortDateFormat(locale)) + QLatin1Char(' ')
        + locale.toString(moment.time(), longTimeFormat(locale));
}

QString formatDateTime(const QDateTime& moment)
{
    return formatDateTime(moment, effective());
}

QString formatDateTimeCompact(const QDateTime& moment)
{
    if (moment.time() == QTime(0, 0))
        return formatShortDate(moment.date());
    return formatDateTime(moment);
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    return parseDateTime(text, effective());
}

std::optional<QDateTime> parseDateTime(const QString& text, const QLocale& l)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QString date = shortDateFormat(l);
    const QString time = longTimeFormat(l);
    QString shortTime = time;
    shortTime.remove(QLatin1String(":ss"));
    for (const QString& fmt : {date + QLatin1Char(' ') + time, date + QLatin1Char(' ') + shortTime}) {
        const QDateTime dt = l.toDateTime(t, fmt);
        if (dt.isValid())
            return dt;
    }
    const QDate d = l.toDate(t, date);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    return std::nullopt;
}

double toDayCount(const QDateTime& moment)
{
    const qint64 days = kEpoch.daysTo(moment.date());
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the stored form does.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromDayCount(double value)
{
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const QDate date = kEpoch.addDays(qint64(whole));
    const int ms = int(std::llround(fraction * 86400000.0)) % 86400000;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

} // namespace platform::datefmt
