// The customer list without a window: its rows, sorting by the three sort
// kinds, the header-click rule, searching and saving the order.
#include "failing_writes.h"
#include "listing/customer_list_save.h"
#include "listing/customer_list_search.h"
#include "listing/customer_list_sort.h"
#include "listing/customer_rows.h"
#include "platform/date_format.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "test_env.h"

#include <QDir>
#include <QRandomGenerator>

namespace tst_customer_list {

using namespace listing;

namespace {

// Fifteen field names separated by semicolons. Every file the tests write starts with this line,
// and fill reads it as the header rather than as a row: the "header only" case gives 0 rows.
const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax";

// A record from a few named values; the rest stay empty.
QString record(const QString& number, const QString& date = {}, const QString& name = {},
               const QString& zip = {}, const QString& city = {}, const QString& phone = {})
{
    // Fifteen empty fields, so the joined record always has 14 semicolons, for example record("7")
    // gives "7;;;;;;;;;;;;;;". CustomerRows shows field i in column i + 1, so number lands in
    // column 1, date in 2, name in 4, zip in 11, city in 12 and phone in 13.
    QStringList f(15);
    f[0] = number;
    f[1] = date;
    f[3] = name;
    f[10] = zip;
    f[11] = city;
    f[12] = phone;
    return f.join(';');
}

QByteArray ansiFile(const QStringList& records)
{
    // The header goes in as raw ASCII bytes and each record is encoded as Windows-1252, with CRLF
    // endings and no byte order mark. Tests without a mark rely on this encoding.
    QByteArray bytes = kHeader + "\r\n";
    for (const QString& r : records)
        bytes += platform::codec::encode(r, platform::TextEncoding::Ansi) + "\r\n";
    return bytes;
}

// Reads column c row by row in display order, so after sortRows it shows the sorted order as one
// list.
QStringList column(const CustomerRows& rows, int c)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        out << rows.cellText(r, c);
    return out;
}

} // namespace

// The sort and search functions keep their state in globals (SortColumn, LastSortColumn,
// SortDescending, SearchStart). init resets these, so each test starts from a fresh showing of the
// list.
class CustomerListTest : public QObject {
    Q_OBJECT

    QString m_folder;
    // m_folder already ends with '/', so the name is appended directly.
    QString path(const QString& name = "clients.csv") const { return m_folder + name; }
    // Each call overwrites the file at path() and then refills the rows from it.
    void fill(CustomerRows& rows, const QByteArray& bytes)
    {
        testing::writeBytes(path(), bytes);
        rows.fill(path());
    }

private slots:
    void initTestCase();
    void init();

    void fillShapes_data();
    void fillShapes();
    void compareCells_data();
    void compareCells();
    void headerClickRule_data();
    void headerClickRule();
    void sortByColumn_data();
    void sortByColumn();
    void sortAgreesWithMyListCompare_data();
    void sortAgreesWithMyListCompare();
    void dateThatIsNoneStopsTheSort();
    void search_data();
    void search();
    void searchSequence();
    void saveSortedList_data();
    void saveSortedList();
    void savedOrderReadsAsTheFile();
    void saveWithoutRowsOrIntoUnwritableFolder();
    void printSource();
};

void CustomerListTest::initTestCase()
{
    // Dates are parsed with the German locale's day.month.year order. That is why "01.02.2020"
    // sorts after "31.01.2020" and "1.2.2020" parses as well.
    platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
}

void CustomerListTest::init()
{
    // Each test function gets its own folder under the isolated home. It is removed and recreated
    // so that files from an earlier run cannot change the outcome.
    m_folder = testing::isolatedHome().root() + "/" + QTest::currentTestFunction() + "/";
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    // SortDescending set to true is the state a new showing leaves. Because a click on the same
    // column flips it, the first click, even on column 0, sorts ascending.
    SortColumn = LastSortColumn = 0;
    SortDescending = true;
    SearchStart = 0;
}

void CustomerListTest::fillShapes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    // Columns 0 to 15 make 16 cells. Column 0 is always empty and columns 1 to 15 hold the fields.
    QTest::addColumn<QStringList>("cells"); // columns 0 to 15 of the first row

    const QStringList empty(16);
    // For this tag the slot writes nothing, so fill sees a path that init has just cleared and
    // yields no rows.
    QTest::newRow("no file") << QByteArray() << 0 << QStringList();
    QTest::newRow("empty file") << QByteArray("") << 0 << QStringList();
    QTest::newRow("header only") << kHeader + "\r\n" << 0 << QStringList();
    QStringList shortLine = empty;
    shortLine[1] = "7";
    shortLine[2] = "01.02.2020";
    // "7;01.02.2020" fills only columns 1 and 2 and leaves the rest empty. The lone "8" still
    // makes a second row.
    QTest::newRow("short line") << ansiFile({"7;01.02.2020", "8"}) << 2 << shortLine;
    QStringList seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen << QString::number(i);
    // Of 17 fields only the first 15 are kept, and the leading "" stands for column 0.
    QTest::newRow("17 fields show 15") << ansiFile({seventeen.join(';')}) << 1
                                       << (QStringList{""} + seventeen.mid(0, 15));
    QStringList trimmed = empty;
    trimmed[1] = "9";
    trimmed[4] = QString::fromUtf8("Müller");
    // " 9\t" becomes "9" in column 1, and " Müller " in the fourth field becomes "Müller" in
    // column 4: blanks and tabs are trimmed.
    QTest::newRow("values trimmed") << ansiFile({QString::fromUtf8(" 9\t;;; Müller ")}) << 1 << trimmed;
    // An empty line still counts as a row, with every cell empty; it is the first row here.
    QTest::newRow("empty record line") << ansiFile({"", "5"}) << 2 << empty;
    // The bytes C3 BC read as "ü" only because of the leading UTF-8 mark, so this gives the same
    // cells as the Windows-1252 case.
    QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBF" + kHeader + "\r\n9;;;M\xC3\xBCller\r\n") << 1
                               << trimmed;
    // UTF-16LE content with its own mark, expected to give the same row.
    QByteArray utf16 = platform::codec::byteOrderMark(platform::TextEncoding::Utf16LE)
                       + platform::codec::encode(QString::fromLatin1(kHeader) + QString::fromUtf8("\r\n9;;;Müller\r\n"),
                                                 platform::TextEncoding::Utf16LE);
    QTest::newRow("utf16") << utf16 << 1 << trimmed;
}

void CustomerListTest::fillShapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QStringList, cells);
    CustomerRows list;
    if (QTest::currentDataTag() != QByteArray("no file"))
        testing::writeBytes(path(), bytes);
    list.fill(path());
    QCOMPARE(list.rowCount(), rows);
    // Only the expected cells are checked, so the zero-row cases compare nothing here.
    for (int c = 0; c < cells.size(); ++c)
        QCOMPARE(list.cellText(0, c), cells[c]);
    if (rows > 0)
        QCOMPARE(list.recordLine(0), 1);
    // Filling again replaces the rows.
    fill(list, ansiFile({"x"}));
    // One row, not the earlier rows plus one: fill replaces rather than appends.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.cellText(0, 1), QString("x"));
}

void CustomerListTest::compareCells_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Only the sign is given. The slot checks both argument orders, so every row also checks that
    // swapping the arguments negates the result.
    QTest::addColumn<int>("expected"); // sign

    // Kinds are stored as int because the data column is declared as int.
    const int text = int(SortKind::Text), integer = int(SortKind::Integer), date = int(SortKind::Date);
    QTest::newRow("text: case ignored") << text << "Berlin" << "BERLIN" << 0;
    QTest::newRow("text: case of umlauts ignored") << text << QString::fromUtf8("ä") << QString::fromUtf8("Ä") << 0;
    QTest::newRow("text: a prefix first") << text << "Ab" << "abc" << -1;
    // U+200B is ignored by the collation, yet "ab" still sorts first, so the ignored character
    // does not make the two strings equal.
    QTest::newRow("text: a prefix first, also with an ignored character")
        << text << "ab" << QString("ab") + QChar(0x200B) << -1;
    QTest::newRow("text: empty first") << text << "" << "a" << -1;
    QTest::newRow("text: umlaut with its base letter") << text << QString::fromUtf8("Öztürk") << QString::fromUtf8("Weiß") << -1;
    QTest::newRow("text: accent after the plain letter") << text << "Muller" << QString::fromUtf8("Müller") << -1;
    QTest::newRow("text: accented before the next letter") << text << QString::fromUtf8("Müller") << "Mvller" << -1;
    QTest::newRow("text: punctuation before letters") << text << "_x" << "adam" << -1;
    // As text the characters are compared one by one, and '1' comes before '9'.
    QTest::newRow("text: digits as text") << text << "10" << "9" << -1;
    QTest::newRow("integer: 9 before 10") << integer << "9" << "10" << -1;
    // A value that is not a number counts as 0, so "D-80331" equals "0".
    QTest::newRow("integer: not a number counts 0") << integer << "D-80331" << "0" << 0;
    // The empty cell counts 0, which is greater than -1, hence +1.
    QTest::newRow("integer: empty counts 0") << integer << "" << "-1" << 1;
    QTest::newRow("integer: signs") << integer << "+5" << "5" << 0;
    // Twenty digits overflow 64 bits and count as 0, so the value sorts before 1.
    QTest::newRow("integer: too large counts 0") << integer << "99999999999999999999" << "1" << -1;
    QTest::newRow("integer: 64-bit ends") << integer << "-9223372036854775808" << "9223372036854775807" << -1;
    QTest::newRow("date: by day") << date << "01.02.2020" << "31.01.2020" << 1;
    QTest::newRow("date: same day") << date << "01.02.2020" << "01.02.2020" << 0;
    // A date with a time sorts after the same day without one.
    QTest::newRow("date: a time after midnight") << date << "01.02.2020" << "01.02.2020 10:00:00" << -1;
    QTest::newRow("date: short day and month") << date << "1.2.2020" << "31.01.2020" << 1;
}

void CustomerListTest::compareCells()
{
    QFETCH(int, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    const int result = listing::compareCells(SortKind(kind), a, b);
    // compareCells may return any magnitude, so this reduces the result to -1, 0 or 1 before
    // comparing.
    QCOMPARE((result > 0) - (result < 0), expected);
    const int reverse = listing::compareCells(SortKind(kind), b, a);
    // The reversed call must give exactly the opposite sign.
    QCOMPARE((reverse > 0) - (reverse < 0), -expected);
}

void CustomerListTest::headerClickRule_data()
{
    // Clicks on headers; 's' is a new showing of the window. After each step:
    // SortColumn, LastSortColumn and the direction ('a' or 'd').
    QTest::addColumn<QStringList>("steps");
    // One character per step. '-' marks a showing step, which the loop skips without checking.
    QTest::addColumn<QString>("directions");
    // Clicking the same header again flips the direction: ascending, descending, ascending.
    QTest::newRow("same header turns round") << QStringList{"s", "4", "4", "4"} << "-ada";
    QTest::newRow("another header ascends") << QStringList{"s", "4", "4", "11", "11"} << "-adad";
    // After each showing SortDescending is true again, so a click on the column that was already
    // sorted flips it to ascending.
    QTest::newRow("after reopening the first click ascends")
        << QStringList{"s", "4", "s", "4", "4", "s", "4"} << "-a-ad-a";
    QTest::newRow("first click ever on column 0") << QStringList{"s", "0", "0"} << "-ad";
}

void CustomerListTest::headerClickRule()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, directions);
    // Keeps directions[i] inside its bounds for every step.
    QCOMPARE(directions.size(), steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i] == "s") {
            // The test performs the showing's reset itself, since no window exists here.
            SortDescending = true; // what every showing does
            continue;
        }
        const int c = steps[i].toInt();
        clickHeader(c);
        // Both globals must end at the clicked column whatever the direction.
        QCOMPARE(SortColumn, c);
        QCOMPARE(LastSortColumn, c);
        QCOMPARE(SortDescending ? 'd' : 'a', directions[i].toLatin1());
    }
}

void CustomerListTest::sortByColumn_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("shownColumn");
    QTest::addColumn<QStringList>("expected");

    // Column 11 holds the records' zip values "10", "abc", "9", "", "100". "abc" and "" both count
    // 0, and the stable sort keeps them in file order.
    QTest::newRow("ZIP: 9 before 10, text as 0") << QList<int>{11} << 11 << QStringList{"abc", "", "9", "10", "100"};
    // Descending keeps equal cells in file order: "abc" still comes before "" rather than being
    // reversed.
    QTest::newRow("ZIP twice: descending") << QList<int>{11, 11} << 11 << QStringList{"100", "10", "9", "abc", ""};
    // Column 1 sorts as text, so "10" and "100" come before "2".
    QTest::newRow("number as text: 10 before 9") << QList<int>{1} << 1 << QStringList{"1", "10", "100", "2", "9"};
    QTest::newRow("name: the locale's collation") << QList<int>{4} << 4
                                                  << QStringList{"_x", "adam", "Meier", QString::fromUtf8("müller"), "Zorn"};
    // The bare 01.01.2000 comes before 01.01.2000 08:00:00, which comes before 2.1.2000, read as 2
    // January.
    QTest::newRow("date") << QList<int>{2} << 2
                          << QStringList{"31.12.1999", "01.01.2000", "01.01.2000 08:00:00", "2.1.2000", "15.03.2024"};
    QTest::newRow("date descending") << QList<int>{2, 2} << 2
                                     << QStringList{"15.03.2024", "2.1.2000", "01.01.2000 08:00:00", "01.01.2000",
                                                    "31.12.1999"};
    // Clicking column 0 leaves the rows in file order, checked through column 1.
    QTest::newRow("column 0 keeps the order") << QList<int>{0} << 1 << QStringList{"10", "9", "100", "2", "1"};
    // Column 12 holds Bonn, Aachen, Köln, Aachen, Köln. The two Aachen rows (9 and 2) and the two
    // Köln rows (100 and 1) keep their file order in both directions.
    QTest::newRow("equal cells keep their order") << QList<int>{12} << 1 << QStringList{"9", "2", "10", "100", "1"};
    QTest::newRow("equal cells keep their order descending")
        << QList<int>{12, 12} << 1 << QStringList{"100", "1", "10", "9", "2"};
}

void CustomerListTest::sortByColumn()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, shownColumn);
    QFETCH(QStringList, expected);
    CustomerRows rows;
    fill(rows, ansiFile({record("10", "01.01.2000", "Zorn", "10", "Bonn"),
                         record("9", "15.03.2024", "adam", "abc", "Aachen"),
                         record("100", "31.12.1999", QString::fromUtf8("müller"), "9", "Köln"),
                         record("2", "2.1.2000", "Meier", "", "Aachen"),
                         record("1", "01.01.2000 08:00:00", "_x", "100", "Köln")}));
    // Each click is followed by a sort, so a second click on the same column sorts the ascending
    // result in descending order.
    for (const int c : clicks) {
        clickHeader(c);
        sortRows(rows);
    }
    QCOMPARE(column(rows, shownColumn), expected);
}

void CustomerListTest::sortAgreesWithMyListCompare_data()
{
    // An empty mark means the records are written as Windows-1252. EF BB BF means they are written
    // as UTF-8.
    QTest::addColumn<QByteArray>("mark"); // the file's encoding
    QTest::newRow("Windows-1252") << QByteArray();
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF");
}

void CustomerListTest::sortAgreesWithMyListCompare()
{
    // Many rows of tricky values: after every sort each row compares before
    // or equal to the next by the reference rule, and equal rows keep the
    // order they had.
    QFETCH(QByteArray, mark);
    const QStringList pieces{"", "a", "A", "ab", "AB", "b", "_", "Z", "z", QString::fromUtf8("ä"),
                             QString::fromUtf8("Ä"), QString::fromUtf8("ß"), "\xE2\x82\xAC", "0", "9", "10",
                             "-3", "+3", "x1", " ", QString::fromUtf8("é")};
    // A fixed seed makes the 400 rows the same on every run, so any failure can be reproduced.
    QRandomGenerator rng(7);
    QStringList records;
    for (int i = 0; i < 400; ++i) {
        QString name;
        // A name has 0 to 4 pieces and so can be empty.
        for (int k = rng.bounded(0, 5); k > 0; --k)
            name += pieces[rng.bounded(pieces.size())];
        // Two pieces joined, so the zip is often not a number and counts as 0.
        const QString zip = pieces[rng.bounded(pieces.size())] + pieces[rng.bounded(pieces.size())];
        // Days stop at 28 so every month gives a valid date. The upper bounds are exclusive, and
        // the values are unpadded to exercise the short form.
        const QString date = QStringLiteral("%1.%2.%3").arg(rng.bounded(1, 29)).arg(rng.bounded(1, 13)).arg(2000 + rng.bounded(3));
        // The city is the name in upper case, so it differs from the name only by case.
        records << record(QString::number(i), date, name, zip, name.toUpper());
    }
    QByteArray bytes = mark + kHeader + "\r\n";
    for (const QString& r : records)
        bytes += (mark.isEmpty() ? platform::codec::encode(r, platform::TextEncoding::Ansi) : r.toUtf8()) + "\r\n";
    CustomerRows rows;
    fill(rows, bytes);
    QCOMPARE(rows.rowCount(), 400);

    // Repeating 4 sorts descending. The later clicks start from the previous order, so stability
    // is checked across a chain of sorts; column 1 is the number column sorted as text.
    for (const int c : {4, 4, 11, 12, 2, 11, 2, 1}) {
        clickHeader(c);
        const std::vector<qint32> before = rows.order();
        sortRows(rows);
        std::vector<qsizetype> positionBefore(before.size() + 1);
        for (size_t i = 0; i < before.size(); ++i)
            positionBefore[size_t(before[i])] = qsizetype(i);
        for (qsizetype r = 0; r + 1 < rows.rowCount(); ++r) {
            const int cmp = MyListCompare(rows, r, r + 1);
            // A pair fails if the reference puts it in the wrong order, or if it compares equal
            // but the two rows have swapped places since before the sort.
            if (cmp > 0 || (cmp == 0 && positionBefore[size_t(rows.recordLine(r))] > positionBefore[size_t(rows.recordLine(r + 1))]))
                QFAIL(qPrintable(QStringLiteral("column %1: rows %2 '%3' and '%4' out of order")
                                     .arg(c).arg(r).arg(rows.cellText(r, c), rows.cellText(r + 1, c))));
        }
    }
}

void CustomerListTest::dateThatIsNoneStopsTheSort()
{
    CustomerRows rows;
    fill(rows, ansiFile({record("1", "02.01.2020"), record("2", "kein Datum"), record("3", "01.01.2020"),
                         record("4", "")}));
    clickHeader(4);
    // Every name is empty here, so the first sort keeps file order.
    sortRows(rows); // by name: all equal, the order stays
    // A different column, so the date sort is ascending.
    clickHeader(2);
    const std::vector<qint32> before = rows.order();
    try {
        sortRows(rows);
        QFAIL("sorted a date column holding no date");
    } catch (const platform::ConvertError& e) {
        // The message quotes the offending cell.
        QCOMPARE(e.message(), QString("'kein Datum' is not a valid date"));
    }
    // A sort that throws leaves the order exactly as it was.
    QVERIFY(rows.order() == before);
    QCOMPARE(rows.rowCount(), 4);
    // An empty date cell is no date either.
    fill(rows, ansiFile({record("1", "02.01.2020"), record("2", "")}));
    // The globals still name column 2, so this sort hits the empty date cell without another
    // click.
    QVERIFY_THROWS_EXCEPTION(platform::ConvertError, sortRows(rows));
}

void CustomerListTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("from");
    // The outcome is stored as int. row is the display row found, or -1.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("row");

    const int found = int(SearchOutcome::Found), none = int(SearchOutcome::NotFound),
              further = int(SearchOutcome::NoFurtherMatches), ignored = int(SearchOutcome::Ignored);
    // Row 0's "Berlin-Mitte" only contains the text, and row 1 has it only in the telephone
    // column, so the first match is row 2.
    QTest::newRow("case ignored: BERLIN matches, not Berlin-Mitte or a telephone") << "Berlin" << false << 0 << found << 2;
    QTest::newRow("match case: Berlin itself") << "Berlin" << true << 0 << found << 4;
    // Case folding covers a-z only: "Ü" does not match "ü".
    QTest::newRow("only a-z fold") << QString::fromUtf8("MÜLLER") << false << 0 << none << -1;
    QTest::newRow("whole cells, no substrings") << "Berl" << false << 0 << none << -1;
    QTest::newRow("telephone, mobile and fax are not searched") << "030 1234" << true << 0 << none << -1;
    QTest::newRow("customer number") << "17" << true << 0 << found << 3;
    QTest::newRow("text not trimmed") << " Berlin" << false << 0 << none << -1;
    // Blank text is ignored and leaves SearchStart at 3.
    QTest::newRow("blank text does nothing") << "  " << true << 3 << ignored << -1;
    QTest::newRow("from an earlier match") << "Berlin" << false << 3 << found << 4;
    // "Müller" stands only in row 0, before the start row 2.
    QTest::newRow("nothing after an earlier match") << QString::fromUtf8("Müller") << true << 2 << further << -1;
    QTest::newRow("past the last row") << "Berlin" << false << 5 << further << -1;
    // "→" cannot be held by a Windows-1252 file, so the outcome is NotFound and not
    // NoFurtherMatches.
    QTest::newRow("a character the file cannot hold") << QString::fromUtf8("→") << true << 0 << none << -1;
}

void CustomerListTest::search()
{
    QFETCH(QString, text);
    QFETCH(bool, matchCase);
    QFETCH(int, from);
    QFETCH(int, outcome);
    QFETCH(int, row);
    CustomerRows rows;
    fill(rows, ansiFile({record("1", "", QString::fromUtf8("Müller"), "", "Berlin-Mitte"),
                         record("2", "", "Tel", "", "Hamburg", "Berlin"), record("3", "", "", "", "BERLIN"),
                         record("17", "", "Schulz", "", "Bonn", "030 1234"), record("4", "", "", "", "Berlin")}));
    SearchStart = from;
    const SearchResult result = findNextMatch(rows, text, matchCase);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.row, row);
    // After a match the next search starts below it, for example row 2 moves the start to 3.
    // Ignored leaves it unchanged, and every other outcome resets it to 0.
    const qsizetype expectedStart = outcome == int(SearchOutcome::Found) ? row + 1
                                    : outcome == int(SearchOutcome::Ignored) ? from
                                                                             : 0;
    QCOMPARE(SearchStart, expectedStart);
}

void CustomerListTest::searchSequence()
{
    CustomerRows rows;
    fill(rows, ansiFile({record("1", "", "", "", "Bonn"), record("2", "", "", "", "Aachen"),
                         record("3", "", "", "", "Bonn")}));
    // The lambda matches case. SearchStart carries over from one call to the next.
    auto next = [&](const QString& t) { return findNextMatch(rows, t, true); };
    QCOMPARE(next("Bonn").row, 0);
    // The first match moved the start to row 1, so the next one is row 2.
    QCOMPARE(next("Bonn").row, 2);
    // After a match on the last row: nothing further, then from the top again.
    QCOMPARE(int(next("Bonn").outcome), int(SearchOutcome::NoFurtherMatches));
    QCOMPARE(next("Bonn").row, 0);
    // A new text goes on from the row after the last match.
    QCOMPARE(int(next("Aachen").outcome), int(SearchOutcome::Found));
    QCOMPARE(int(next("Aachen").outcome), int(SearchOutcome::NoFurtherMatches));
    // Rows are searched in display order.
    clickHeader(1);
    clickHeader(1); // descending: 3, 2, 1
    sortRows(rows);
    // Set explicitly so this check does not depend on the steps before.
    SearchStart = 0;
    QCOMPARE(next("Bonn").row, 0);
    // Display row 0 is now record 3, proving the search follows the sorted order.
    QCOMPARE(rows.cellText(0, 1), QString("3"));
    // An empty list: no further match.
    CustomerRows empty;
    SearchStart = 0;
    // An empty list reports NoFurtherMatches, not NotFound.
    QCOMPARE(int(findNextMatch(empty, "x", true).outcome), int(SearchOutcome::NoFurtherMatches));
}

void CustomerListTest::saveSortedList_data()
{
    QTest::addColumn<QByteArray>("mark");
    // The saved file must keep the source's mark and line ending.
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("Windows-1252") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
    QTest::newRow("LF file stays LF") << QByteArray() << QByteArray("\n");
}

void CustomerListTest::saveSortedList()
{
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, lineEnd);
    auto encode = [&](const QString& s) {
        return mark.isEmpty() ? platform::codec::encode(s, platform::TextEncoding::Ansi) : s.toUtf8();
    };
    QStringList seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen << QString::number(i);
    // " Zoë " and " Adam " test trimming, "" gives an empty row, and seventeen tests dropping the
    // fields after the 15th.
    const QStringList lines{QString::fromUtf8(" Zoë ;01.01.2020;Frau;Ährlich"), "", seventeen.join(';'),
                            "B;;; Adam ;;;;;;;;;;;;"};
    QByteArray bytes = mark + kHeader + lineEnd;
    for (const QString& l : lines)
        bytes += encode(l) + lineEnd;
    CustomerRows rows;
    fill(rows, bytes);
    clickHeader(1);
    sortRows(rows); // "", "1", "B", "Zoë"

    // Returns true once the file is written.
    QVERIFY(writeSortedList(rows, path("clients2.csv")));
    QByteArray expected = mark + kHeader + lineEnd;
    // The empty line comes first as 15 empty fields, that is 14 semicolons.
    expected += ";;;;;;;;;;;;;;" + lineEnd;
    // Only the first 15 of the 17 fields are saved.
    expected += encode(seventeen.mid(0, 15).join(';')) + lineEnd;
    expected += "B;;;Adam;;;;;;;;;;;" + lineEnd;
    expected += encode(QString::fromUtf8("Zoë;01.01.2020;Frau;Ährlich;;;;;;;;;;;")) + lineEnd;
    QCOMPARE(testing::readBytes(path("clients2.csv")), expected);
    // Saving again overwrites.
    clickHeader(1);
    sortRows(rows);
    QVERIFY(writeSortedList(rows, path("clients2.csv")));
    QVERIFY(testing::readBytes(path("clients2.csv")).startsWith(mark + kHeader + lineEnd + encode(QString::fromUtf8("Zoë"))));
}

void CustomerListTest::savedOrderReadsAsTheFile()
{
    // A Windows-1252 file whose only byte that is no UTF-8 (E4, "ä") stands
    // in a field after the 15th, which the saved order drops: what is left
    // of "Ã¼" (C3 BC) would read as "ü" without a mark.
    CustomerRows rows;
    // Sixteen fields; the 16th, "Jäger", is dropped on saving.
    fill(rows, ansiFile({QString::fromUtf8("1;01.01.2020;;Ã¼;;;;;;;;;;;;Jäger")}));
    QVERIFY(writeSortedList(rows, path("clients2.csv")));
    const platform::TextFileData saved = platform::readTextFile(path("clients2.csv"));
    // Index 1 is the first line after the header. The text comes back unchanged after the change
    // of encoding.
    QCOMPARE(saved.lines.value(1), QString::fromUtf8("1;01.01.2020;;Ã¼;;;;;;;;;;;"));
    // The saved file reads as UTF-8.
    QCOMPARE(int(saved.format.encoding), int(platform::TextEncoding::Utf8));
}

void CustomerListTest::saveWithoutRowsOrIntoUnwritableFolder()
{
    CustomerRows rows;
    fill(rows, kHeader + "\r\n");
    // With no rows nothing is written, and false is returned.
    QVERIFY(!writeSortedList(rows, path("clients2.csv")));
    QVERIFY(!QFile::exists(path("clients2.csv")));

    fill(rows, ansiFile({"1;a", "2;b"}));
    // An existing file that the failed save must not touch.
    testing::writeBytes(path("clients2.csv"), "an older order");
    {
        testing::FailingWrites readOnly(m_folder);
        // Here writeSortedList throws FileError instead of returning false.
        QVERIFY_THROWS_EXCEPTION(platform::FileError, writeSortedList(rows, path("clients2.csv")));
    }
    QCOMPARE(testing::readBytes(path("clients2.csv")), QByteArray("an older order"));
    // Only clients.csv and clients2.csv remain, hidden files included.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

void CustomerListTest::printSource()
{
    CustomerRows rows;
    fill(rows, ansiFile({"1;01.01.2020;Herr;Name"}));
    // Read through the ListPrintSource interface that the printout uses.
    const ListPrintSource& source = rows;
    // Column 0 plus the 15 fields.
    QCOMPARE(source.columnCount(), 16);
    QCOMPARE(source.rowCount(), 1);
    QCOMPARE(source.cellText(0, 4), QString("Name"));
    QCOMPARE(source.cellText(0, 0), QString());
    QCOMPARE(source.columnCaption(1), QString("KNr"));
    QCOMPARE(source.columnCaption(14), QString("Mobil"));
    QCOMPARE(source.columnWidth(7), 180);
    // Language 1 switches the captions; the widths stay as they were.
    rows.setLanguage(1);
    QCOMPARE(source.columnCaption(1), QString("CNo"));
    QCOMPARE(source.columnCaption(14), QString("Mobile phone"));
    rows.setWidthSource([](int c) { return c * 3; });
    // The width source replaces the default 180: 7 × 3 = 21.
    QCOMPARE(source.columnWidth(7), 21);
}

KTX_TEST_MAIN(CustomerListTest)
} // namespace tst_customer_list

#include "tst_customer_list.moc"
