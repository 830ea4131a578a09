// Sorting the recipient table by header clicks, and the reversed view.
#include "test_env.h"

#include "platform/date_format.h"
#include "platform/errors.h"
#include "recipients/recipient_sort.h"

namespace tst_recipient_sort {

using namespace recipients;

namespace {

RecipientTable tableOf(const QStringList& lines)
{
    RecipientTable t;
    t.loadLines(lines);
    return t;
}

QStringList column(const RecipientTable& t, int c, int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r)
        out << t.cell(c, r);
    return out;
}

} // namespace

class TestRecipientSort : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany)); }

    void clicksAlternateSortAndReverse()
    {
        RecipientTable t = tableOf({"b;1", "A;2", "c;3"});
        SortState s;
        QCOMPARE(headerPressed(t, s, 1, true), ClickEffect::Sorted);
        QCOMPARE(column(t, 1, 3), (QStringList{"A", "b", "c"}));
        QCOMPARE(column(t, 0, 3), (QStringList{"2", "1", "3"})); // numbers travel with their rows
        QVERIFY(s.arrowOn(1) && !s.reversed);
        QCOMPARE(headerPressed(t, s, 1, true), ClickEffect::Reversed);
        QCOMPARE(column(t, 1, 3), (QStringList{"c", "b", "A"}));
        QVERIFY(s.arrowOn(1) && s.reversed);
        QCOMPARE(headerPressed(t, s, 1, true), ClickEffect::Sorted);
        QCOMPARE(column(t, 1, 3), (QStringList{"A", "b", "c"}));
        // Another header sorts by its column.
        QCOMPARE(headerPressed(t, s, 2, true), ClickEffect::Sorted);
        QCOMPARE(column(t, 2, 3), (QStringList{"1", "2", "3"}));
        bodyPressed(s);
        QVERIFY(!s.arrowOn(2));
    }

    // A press that is no left click on a header, then a left click on it:
    // without a sort since the last reset there is nothing to reverse.
    void reverseWithoutASortChangesNothing()
    {
        RecipientTable t = tableOf({"b;1", "A;2", "c;3"});
        SortState s;
        QCOMPARE(headerPressed(t, s, 1, false), ClickEffect::None);
        QCOMPARE(headerPressed(t, s, 1, true), ClickEffect::None);
        QCOMPARE(column(t, 1, 3), (QStringList{"b", "A", "c"}));
        QVERIFY(!s.arrowOn(1));
        // After a sort and a reset, the same.
        headerPressed(t, s, 1, true);
        s.reset();
        headerPressed(t, s, 2, false);
        QCOMPARE(headerPressed(t, s, 2, true), ClickEffect::None);
        QCOMPARE(column(t, 1, 3), (QStringList{"A", "b", "c"}));
    }

    void umlautsAndCaseUnderTheLocale()
    {
        RecipientTable t = tableOf({"Zorn", "öhm", "Ost", "Ärger", "abel"});
        SortState s;
        SortByColumn(t, s, 1);
        QCOMPARE(column(t, 1, 5), (QStringList{"abel", "Ärger", "öhm", "Ost", "Zorn"}));
    }

    void numberColumnSortsAsText()
    {
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines << QStringLiteral("n%1").arg(i);
        RecipientTable t = tableOf(lines);
        SortState s;
        s.reverseNext[3] = true;
        headerPressed(t, s, 0, true);
        QCOMPARE(column(t, 0, 3), (QStringList{"1", "10", "2"}));
        QVERIFY(s.reverseNext[3]); // the number column leaves the flags alone
    }

    void sentColumnSortsAsDateAndTime()
    {
        RecipientTable t = tableOf({"a;;;;;01.02.2024 10:00:00", "b;;;;;15.01.2024 09:00:00"});
        SortState s;
        SortByColumn(t, s, 6);
        QCOMPARE(column(t, 1, 2), (QStringList{"b", "a"}));
    }

    void sentColumnWithoutDateStopsTheSort()
    {
        RecipientTable t = tableOf({"a;;;;;01.02.2024 10:00:00", "b;;;;; Fehler beim Senden"});
        SortState s;
        try {
            SortByColumn(t, s, 6);
            QFAIL("no error");
        } catch (const platform::ConvertError& e) {
            QVERIFY(e.message().contains(QStringLiteral("Fehler beim Senden")));
        }
        QCOMPARE(column(t, 1, 2), (QStringList{"a", "b"}));
    }

    void emptyNameBlockIsNotSorted()
    {
        RecipientTable t = tableOf({";z", ";a"});
        SortState s;
        s.reverseNext[2] = true;
        SortByColumn(t, s, 2);
        QCOMPARE(column(t, 2, 2), (QStringList{"z", "a"}));
        QVERIFY(!s.sorted && !s.reverseNext[2]);
    }

    void onlyTheNamedBlockAtTheTopIsSorted()
    {
        RecipientTable t = tableOf({"c", "a", "", "b"});
        SortState s;
        SortByColumn(t, s, 1);
        QCOMPARE(column(t, 1, 4), (QStringList{"a", "c", "", "b"}));
    }

    // The reversed view is made from the table as it stands: an edit after
    // the sort and a row below the block are kept.
    void reversedViewKeepsEditsAndRowsBelow()
    {
        RecipientTable t = tableOf({"b;;b@x", "a;;a@x", "c;;c@x", "", "tail;;t@x"});
        SortState s;
        headerPressed(t, s, 1, true);
        t.setCell(3, 1, QStringLiteral("edited@x"));
        headerPressed(t, s, 1, true);
        QCOMPARE(column(t, 1, 5), (QStringList{"c", "b", "a", "", "tail"}));
        QCOMPARE(t.cell(3, 3), QStringLiteral("edited@x"));
        QCOMPARE(t.rowCount(), 19);
    }

    void equalKeysKeepARowOrderByContent()
    {
        RecipientTable t = tableOf({"x;b", "X;a", "a;c"});
        t.setCell(0, 1, QStringLiteral("3")); // row numbers 3, 2, 1: the row text begins with them
        t.setCell(0, 3, QStringLiteral("1"));
        SortState s;
        SortByColumn(t, s, 1);
        QCOMPARE(column(t, 2, 3), (QStringList{"c", "a", "b"}));
    }
};

KTX_TEST_MAIN(TestRecipientSort)
} // namespace tst_recipient_sort

#include "tst_recipient_sort.moc"
