// The editor's rules that need no window: the suggested customer number, the
// e-mail plausibility test, and where the move commands go.
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/email_check.h"
#include "customers/navigation.h"
#include "customers/number_suggestion.h"
#include "test_env.h"

namespace tst_editor_rules {

using namespace customers;

class EditorRulesTest : public QObject {
    Q_OBJECT

private slots:
    void suggestion_data();
    void suggestion();
    void suggestionFollowsTheHighestNumber_data();
    void suggestionFollowsTheHighestNumber();
    void email_data();
    void email();
    void moves_data();
    void moves();
};

void EditorRulesTest::suggestion_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "1001" << "1002";
    // The prefix is kept, and the digits after it count up as a number. Leading zeros are lost, so
    // 0099 becomes 100, not 0100.
    QTest::newRow("prefix and zeros") << "K-0099" << "K-100";
    QTest::newRow("leading zeros") << "007" << "8";
    QTest::newRow("letter after digits") << "12A" << "";
    // Ending in a digit is not enough: a digit earlier in the prefix, as in "A1B2", also gives no
    // suggestion.
    QTest::newRow("mixed") << "A1B2" << "";
    QTest::newRow("dash alone") << "-" << "";
    QTest::newRow("no digits") << "ABC" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("trimmed first") << "  K 41 " << "K 42";
    QTest::newRow("largest 32-bit") << "2147483647" << "2147483648";
    // The last number must fit a signed 32-bit value. Only the result may go one past it.
    QTest::newRow("beyond 32 bits") << "2147483648" << "";
    QTest::newRow("far beyond") << "K99999999999999999999999" << "";
    // The numeric value decides, not the count of digits, so twenty characters with value 9 still
    // give 10.
    QTest::newRow("many leading zeros") << "00000000000000000009" << "10";
    QTest::newRow("non-ASCII digit is a letter") << QString::fromUtf8("١٢") << "";
}

void EditorRulesTest::suggestion()
{
    QFETCH(QString, last);
    QFETCH(QString, expected);
    QCOMPARE(SuggestCustomerNumber(last), expected);
}

void EditorRulesTest::suggestionFollowsTheHighestNumber_data()
{
    QTest::addColumn<QStringList>("numbers"); // the records' numbers in file order
    QTest::addColumn<QString>("expected");
    QTest::newRow("no record") << QStringList{} << "";
    // " 17 " is trimmed and read as 17. The highest value, 1001, then sets the next number.
    QTest::newRow("in order") << QStringList{"1001", " 17 "} << "1002";
    QTest::newRow("after a saved order: the highest, not the last") << QStringList{"1003", "1001", "1002"} << "1004";
    // Records whose numbers cannot be counted up are skipped, not treated as an end, so 5 still
    // gives 6.
    QTest::newRow("the last cannot be counted up") << QStringList{"5", "12A", ""} << "6";
    QTest::newRow("the prefix of the highest") << QStringList{"K-0099", "7"} << "K-100";
    // K-5 and 5 share the value 5. The later record wins, so its empty prefix gives "6".
    QTest::newRow("equal values: the later one") << QStringList{"K-5", "5"} << "6";
    // Values beyond 32 bits drop out of the comparison, so 41 is the highest.
    QTest::newRow("beyond 32 bits left out") << QStringList{"99999999999", "41"} << "42";
    QTest::newRow("none can be counted up") << QStringList{"12A", "-", "ABC"} << "";
    // The store is never saved here, so a prefix outside Windows-1252 is kept as it is.
    QTest::newRow("a prefix beyond Windows-1252") << QStringList{QString::fromUtf8("Ω-7"), "3"} << QString::fromUtf8("Ω-8");
}

void EditorRulesTest::suggestionFollowsTheHighestNumber()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, expected);
    CustomerStore store;
    store.append(headerLine());
    for (const QString& number : numbers)
        store.append(number + ";x");
    QCOMPARE(SuggestCustomerNumber(store), expected);
}

void EditorRulesTest::email_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("normal") << "anna@example.com" << true;
    QTest::newRow("blanks around") << "  anna@example.com \t" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot before at") << "anna.schmidt@example.com" << true;
    QTest::newRow("dots on both sides") << "a.b.c@mail.example.org" << true;
    // A dot counts only after the at sign, as the next row also shows.
    QTest::newRow("dot only before at") << "anna.schmidt@localhost" << false;
    QTest::newRow("no dot") << "anna@localhost" << false;
    QTest::newRow("no at") << "anna.example.com" << false;
}

void EditorRulesTest::email()
{
    QFETCH(QString, address);
    QFETCH(bool, plausible);
    QCOMPARE(IsEmailPlausible(address), plausible);
}

void EditorRulesTest::moves_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("status");
    const int top = int(MoveStatus::TopOfFile), rec = int(MoveStatus::Record), end = int(MoveStatus::EndOfFile);
    QTest::newRow("first") << int(Move::First) << 3 << 5 << 1 << true << top;
    QTest::newRow("previous") << int(Move::Previous) << 3 << 5 << 2 << true << rec;
    QTest::newRow("previous on first") << int(Move::Previous) << 1 << 5 << 1 << false << top;
    QTest::newRow("next") << int(Move::Next) << 3 << 5 << 4 << true << rec;
    QTest::newRow("next on last") << int(Move::Next) << 5 << 5 << 5 << false << end;
    // With current beyond lastLine, Next stays on the new record and shows nothing.
    QTest::newRow("next from a new record") << int(Move::Next) << 6 << 5 << 6 << false << end;
    // From a new record, Previous steps back to the last stored record.
    QTest::newRow("previous from a new record") << int(Move::Previous) << 6 << 5 << 5 << true << rec;
    QTest::newRow("last") << int(Move::Last) << 2 << 5 << 5 << true << end;
    // With lastLine 0 there are no records. Last still plans record 1, shown with the end-of-file
    // status.
    QTest::newRow("last without records") << int(Move::Last) << 1 << 0 << 1 << true << end;
}

void EditorRulesTest::moves()
{
    QFETCH(int, move);
    QFETCH(int, current);
    QFETCH(int, lastLine);
    QFETCH(int, record);
    QFETCH(bool, show);
    QFETCH(int, status);
    // planMove takes the current record and the last line and returns the target, whether to show
    // it and the status. The ints are cast back to the enums.
    const MovePlan plan = planMove(Move(move), current, lastLine);
    QCOMPARE(plan.record, qsizetype(record));
    QCOMPARE(plan.show, show);
    QCOMPARE(int(plan.status), status);
}

KTX_TEST_MAIN(EditorRulesTest)
} // namespace tst_editor_rules

#include "tst_editor_rules.moc"
