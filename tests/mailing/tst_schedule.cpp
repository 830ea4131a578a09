// When an armed schedule is due.
#include "mailing/schedule.h"

#include "test_env.h"

namespace tst_schedule {

class TestSchedule : public QObject {
    Q_OBJECT

private slots:
    void due_data();
    void due();
};

// Each row gives the armed day and time of day, the current moment, and whether IsScheduleDue
// should report the schedule as due.
void TestSchedule::due_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("expected");

    const QDate today(2024, 3, 14);
    const QDate tomorrow = today.addDays(1);
    const QDate yesterday = today.addDays(-1);
    // Every current moment falls on today, so the rows differ only in the clock time and the armed
    // day.
    auto at = [&](int h, int m, int s = 0) { return QDateTime(today, QTime(h, m, s)); };

    QTest::newRow("today 14:30 at 14:29:50") << today << QTime(14, 30) << at(14, 29, 50) << false;
    QTest::newRow("today 14:30 at 14:30:00") << today << QTime(14, 30) << at(14, 30) << true;
    QTest::newRow("today 14:30 at 14:30:10") << today << QTime(14, 30) << at(14, 30, 10) << true;
    // The armed time counts only to the minute: 14:30:59 is taken as 14:30, so the schedule is due
    // at 14:30:01.
    QTest::newRow("seconds of the schedule do not count")
        << today << QTime(14, 30, 59) << at(14, 30, 1) << true;
    QTest::newRow("10:05 is after 9:59") << today << QTime(9, 59) << at(10, 5) << true;
    QTest::newRow("9:59 is before 10:05") << today << QTime(10, 5) << at(9, 59, 59) << false;
    // A day still to come is not due, even in the last second of the day before.
    QTest::newRow("tomorrow, any time today") << tomorrow << QTime(0, 0) << at(23, 59, 59) << false;
    QTest::newRow("yesterday 18:00 at 09:00") << yesterday << QTime(18, 0) << at(9, 0) << false;
    // An earlier day is due only once the clock reaches its time of day: yesterday 18:00 is not
    // due at 09:00 but is at 18:00, and a year-old 08:00 is due at 08:01.
    QTest::newRow("yesterday 18:00 at 18:00") << yesterday << QTime(18, 0) << at(18, 0) << true;
    QTest::newRow("today 00:00 at midnight") << today << QTime(0, 0) << at(0, 0) << true;
    QTest::newRow("today 00:00 late in the day") << today << QTime(0, 0) << at(23, 59) << true;
    QTest::newRow("last year, its time of day passed")
        << today.addYears(-1) << QTime(8, 0) << at(8, 1) << true;
}

void TestSchedule::due()
{
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(QDateTime, now);
    QFETCH(bool, expected);
    QCOMPARE(mailing::IsScheduleDue(day, time, now), expected);
}

KTX_TEST_MAIN(TestSchedule)
} // namespace tst_schedule

#include "tst_schedule.moc"
