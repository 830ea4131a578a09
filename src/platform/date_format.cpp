/*
 * Turns dates and times into text and back, using the effective locale's short date and long time
 * formats, and converts them to and from day counts since 30 December 1899. Every function that
 * takes no locale goes through effective(), which uses the pinned locale or else the system one,
 * and swaps the C locale for US English. DateReader turns the current short date format into
 * tokens once and reads numeric dates by hand. It then tries the long time with and without
 * seconds, and hands anything else to parseDateTime.
 */
#include "platform/date_format.h"

#include <cmath>

namespace platform::datefmt {

namespace {

// Set only by setLocale; while it is empty, each call asks QLocale::system() anew.
std::optional<QLocale> g_locale;

QLocale effective()
{
    QLocale l = g_locale ? *g_locale : QLocale::system();
    // A process running in the C locale gets the US English formats instead of the C locale's own.
    if (l.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return l;
}

// Day zero of the day-count form: toDayCount gives 0.0 for midnight on this date and 1.5 for noon
// on 31 December 1899.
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
    // Only 0 means German; any other value, negative ones included, means US English.
    return language == 0 ? QLocale(QLocale::German, QLocale::Germany)
                         : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString shortDateFormat(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened only when no four-digit year is there already, so "d/M/yy"
    // becomes "d/M/yyyy" and a format that already has "yyyy" is left untouched.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString longTimeFormat(const QLocale& locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    // Every 't' (the time zone field) is dropped and the blank it leaves is trimmed, so "HH:mm:ss
    // t" becomes "HH:mm:ss".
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
    // Only exact midnight, milliseconds included, counts as no time; 00:00:00.001 still prints its
    // time.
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
    // Seconds are dropped by removing ":ss", so "HH:mm:ss" gives "HH:mm"; in a format without
    // ":ss" both tries are the same.
    shortTime.remove(QLatin1String(":ss"));
    // The full time is tried before the one without seconds, and the first valid result wins.
    for (const QString& fmt : {date + QLatin1Char(' ') + time, date + QLatin1Char(' ') + shortTime}) {
        const QDateTime dt = l.toDateTime(t, fmt);
        if (dt.isValid())
            return dt;
    }
    // A date alone becomes midnight, which is what formatDateTimeCompact writes for a midnight
    // moment.
    const QDate d = l.toDate(t, date);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    return std::nullopt;
}

qint64 WallClock::sortKey() const
{
    // Each day spans 86,400,000 ms, so every time of a date sorts before the next date's midnight.
    return date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
}

DateReader::DateReader()
{
    // Numbers (d, dd, M, MM, yyyy) and the literals between them.
    const QString f = shortDateFormat();
    // Splits the format into runs of one repeated character: "dd.MM.yyyy" gives dd, ".", MM, ".",
    // yyyy.
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run] == c)
            ++run;
        Token t;
        // Only d, dd, M, MM and yyyy become numbers. Any other letter run or a quote returns with
        // m_fast still false, so read() never takes the quick path for this format. Other
        // characters become literals.
        if ((c == u'd' || c == u'M') && run <= 2)
            t = {char(c.toLatin1()), int(run), int(run), {}};
        else if (c == u'y' && run == 4)
            t = {'y', 4, 4, {}};
        else if (c.isLetter() || c == u'\'')
            return; // names of days and months, quoted text: QLocale reads those
        else
            t.literal = f.sliced(i, run);
        m_tokens.push_back(t);
        i += run;
    }
    // A day or month that a literal (or the end) closes may have one or two digits.
    for (size_t k = 0; k < m_tokens.size(); ++k) {
        Token& t = m_tokens[k];
        // A number is closed when a literal follows it or nothing does. In "dd.MM.yyyy", dd and MM
        // may then take 1 or 2 digits while yyyy stays at exactly 4. Two numbers side by side keep
        // their fixed widths so that their digits can be split.
        const bool closed = k + 1 == m_tokens.size() || !m_tokens[k + 1].kind;
        if ((t.kind == 'd' || t.kind == 'M') && closed) {
            t.minDigits = 1;
            t.maxDigits = 2;
        }
    }
    // Reached only when the whole format became tokens.
    m_fast = true;
}

std::optional<QDate> DateReader::readDate(QStringView text, qsizetype& pos) const
{
    int day = 0, month = 0, year = 0;
    // pos tells the caller how far the date reached, so read() can check what follows it.
    pos = 0;
    for (const Token& t : m_tokens) {
        if (!t.kind) {
            // A literal must match exactly at pos, so "1-2-2020" fails against "." separators.
            if (!text.sliced(pos).startsWith(t.literal))
                return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        int value = 0;
        int digits = 0;
        // Digits are read greedily up to maxDigits. For dd.MM.yyyy, "1.2.2020" reads day 1 (the
        // "." stops it), then month 2, then year 2020. Fewer than minDigits fails.
        while (digits < t.maxDigits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++digits;
            ++pos;
        }
        if (digits < t.minDigits)
            return std::nullopt;
        (t.kind == 'd' ? day : t.kind == 'M' ? month : year) = value;
    }
    // QDate rejects impossible values such as 31.02.2020 or a day of 0, so those give nullopt.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<WallClock> DateReader::read(QStringView text) const
{
    qsizetype end = 0;
    // Without the quick path, date stays empty and the text goes straight to parseDateTime.
    const std::optional<QDate> date = m_fast ? readDate(text, end) : std::nullopt;
    if (date && end == text.size())
        return WallClock{*date, QTime(0, 0)};
    // end is below text.size() here, because the previous check returned otherwise. Only a blank
    // right after the date starts a time; any other trailing text falls through to parseDateTime.
    if (date && text[end] == u' ') {
        // The long time format, with or without seconds.
        const QString time = text.sliced(end + 1).trimmed().toString();
        // The time formats are fetched on each read, from the locale in effect at that moment.
        QString withoutSeconds = longTimeFormat();
        withoutSeconds.remove(QLatin1String(":ss"));
        for (const QString& format : {longTimeFormat(), withoutSeconds}) {
            const QTime t = effective().toTime(time, format);
            if (t.isValid())
                return WallClock{*date, t};
        }
    }
    // This is also reached when the quick date was read but the time after it was not, and
    // parseDateTime then gets the whole text.
    const std::optional<QDateTime> moment = parseDateTime(text.toString());
    if (!moment)
        return std::nullopt;
    return WallClock{moment->date(), moment->time()};
}

double toDayCount(const QDateTime& moment)
{
    // Dates before 30 December 1899 give a negative day count.
    const qint64 days = kEpoch.daysTo(moment.date());
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the stored form does.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromDayCount(double value)
{
    // trunc, not floor, so -1.25 splits into whole -1 and fraction 0.25: 29 December 1899 at
    // 06:00, the reverse of toDayCount's sign rule.
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const QDate date = kEpoch.addDays(qint64(whole));
    // The modulo folds a fraction that rounds up to a whole day, such as 0.9999999999, back to
    // 00:00 of the same date instead of an invalid time.
    const int ms = int(std::llround(fraction * 86400000.0)) % 86400000;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

} // namespace platform::datefmt
