// Date and time texts of the data files, German and US English.
#include "platform/date_format.h"
#include "test_env.h"

#include <QLocale>

namespace tst_date_format {

using namespace platform;

class DateFormatTest : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void parseRoundTrip();
    void dayCounts_data();
    void dayCounts();
    void dateReader_data();
    void dateReader();
};

void DateFormatTest::formats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("compactMidnight");
    QTest::newRow("de") << "de_DE" << "14.03.2024" << "14.03.2024 09:05:07" << "14.03.2024";
    QTest::newRow("us") << "en_US" << "3/14/2024" << "3/14/2024 9:05:07 AM" << "3/14/2024";
    QTest::newRow("C is US") << "C" << "3/14/2024" << "3/14/2024 9:05:07 AM" << "3/14/2024";
}

void DateFormatTest::formats()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QFETCH(QString, compactMidnight);
    // Each row sets the locale itself before formatting, so no row depends on the locale an
    // earlier row or test function left behind.
    datefmt::setLocale(QLocale(locale));
    QCOMPARE(datefmt::formatShortDate(QDate(2024, 3, 14)), date);
    QCOMPARE(datefmt::formatDateTime(QDateTime(QDate(2024, 3, 14), QTime(9, 5, 7))), dateTime);
    // At midnight the compact form drops the time altogether and equals the short date of the same
    // row.
    QCOMPARE(datefmt::formatDateTimeCompact(QDateTime(QDate(2024, 3, 14), QTime(0, 0))), compactMidnight);
}

void DateFormatTest::parseRoundTrip()
{
    for (const char* name : {"de_DE", "en_US"}) {
        datefmt::setLocale(QLocale(name));
        const QDateTime t(QDate(2026, 12, 31), QTime(23, 59, 58));
        // Both German and US texts must parse back to the exact moment, seconds included, through
        // the same parseDateTime call with the locale set just before.
        QCOMPARE(datefmt::parseDateTime(datefmt::formatDateTime(t)), std::optional(t));
        const QDateTime midnight(QDate(1899, 12, 30), QTime(0, 0));
        // The compact midnight text carries no time, so parsing it must still give 00:00 on that
        // date.
        QCOMPARE(datefmt::parseDateTime(datefmt::formatDateTimeCompact(midnight)), std::optional(midnight));
        // Unreadable and empty texts both give an empty optional rather than an invalid date.
        QVERIFY(!datefmt::parseDateTime("garbage").has_value());
        QVERIFY(!datefmt::parseDateTime("").has_value());
    }
}

void DateFormatTest::dayCounts_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("days");
    // Day counts start at 0 at midnight on 30 December 1899; the fraction is the time of day.
    QTest::newRow("zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    // One whole day plus twelve hours gives 1 + 0.5 = 1.5.
    QTest::newRow("noon next day") << QDateTime(QDate(1899, 12, 31), QTime(12, 0)) << 1.5;
    // 6:00 is a quarter of a day, hence the .25 after 45365 whole days.
    QTest::newRow("2024") << QDateTime(QDate(2024, 3, 14), QTime(6, 0)) << 45365.25;
}

void DateFormatTest::dayCounts()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, days);
    QCOMPARE(datefmt::toDayCount(moment), days);
    // Checked in both directions, so each row's count and moment must convert into each other.
    QCOMPARE(datefmt::fromDayCount(days), moment);
}

void DateFormatTest::dateReader_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // An invalid QDateTime in this column means the reader must refuse the text.
    QTest::addColumn<QDateTime>("expected"); // invalid: no date

    const QDateTime none;
    const QDateTime day(QDate(2024, 3, 4), QTime(0, 0));
    QTest::newRow("de as written") << "de_DE" << "04.03.2024" << day;
    QTest::newRow("de short day and month") << "de_DE" << "4.3.2024" << day;
    QTest::newRow("de with a time") << "de_DE" << "04.03.2024 10:15:30" << QDateTime(QDate(2024, 3, 4), QTime(10, 15, 30));
    QTest::newRow("de with a short time") << "de_DE" << "4.3.2024 10:15" << QDateTime(QDate(2024, 3, 4), QTime(10, 15));
    QTest::newRow("de 29 February of a leap year") << "de_DE" << "29.02.2024" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    // 2023 is not a leap year, so the day is refused.
    QTest::newRow("de 29 February otherwise") << "de_DE" << "29.02.2023" << none;
    // The day's value is fine, but three digits are refused.
    QTest::newRow("de three digits") << "de_DE" << "004.03.2024" << none;
    // Only four-digit years are read.
    QTest::newRow("de two-digit year") << "de_DE" << "04.03.24" << none;
    QTest::newRow("de US order") << "de_DE" << "3/4/2024" << none;
    QTest::newRow("de empty") << "de_DE" << "" << none;
    QTest::newRow("de words") << "de_DE" << "Ostern" << none;
    QTest::newRow("us as written") << "en_US" << "3/4/2024" << day;
    QTest::newRow("us with a time") << "en_US" << "3/4/2024 9:05:07 AM" << QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7));
    // The month comes first in US order, and 13 is out of range.
    QTest::newRow("us month 13") << "en_US" << "13/4/2024" << none;
}

void DateFormatTest::dateReader()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    datefmt::setLocale(QLocale(locale));
    const datefmt::DateReader reader;
    const auto read = reader.read(text);
    // A read happens exactly when the row expects a valid date.
    QCOMPARE(read.has_value(), expected.isValid());
    if (read) {
        QCOMPARE(read->date, expected.date());
        QCOMPARE(read->time, expected.time());
    }
    // What parseDateTime reads, the reader reads alike.
    if (const auto parsed = datefmt::parseDateTime(text)) {
        QVERIFY(read);
        const datefmt::WallClock same{parsed->date(), parsed->time()};
        // Agreement is checked through sortKey of a WallClock built from the parsed date and time.
        QCOMPARE(read->sortKey(), same.sortKey());
    }
}

KTX_TEST_MAIN(DateFormatTest)
} // namespace tst_date_format

#include "tst_date_format.moc"
