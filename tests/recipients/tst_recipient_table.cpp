// The recipient table without a window: loading lines, building the list
// lines, the row-count rules, removal, duplicate column and paste.
#include "test_env.h"

#include "common/record_fields.h"
#include "recipients/recipient_table.h"

namespace tst_recipient_table {

using namespace recipients;

namespace {

// Reads the data columns 1 to kDataColumns of one row. Column 0, the row number, is left out. The
// expected lists in these tests hold seven values.
QStringList rowCells(const RecipientTable& t, int row)
{
    QStringList out;
    for (int c = 1; c <= kDataColumns; ++c)
        out << t.cell(c, row);
    return out;
}

// Builds a table through loadLines, the same path as loading a saved list.
RecipientTable tableOf(const QStringList& lines)
{
    RecipientTable t;
    t.loadLines(lines);
    return t;
}

// Reads column 1 of rows 1 to rowCount()-1, which are the rows that hold data.
QStringList names(const RecipientTable& t)
{
    QStringList out;
    for (int r = 1; r < t.rowCount(); ++r)
        out << t.cell(1, r);
    return out;
}

} // namespace

class TestRecipientTable : public QObject {
    Q_OBJECT

private slots:
    // A loaded line gives the cells a split into record slots gives.
    void loadSplitsLikeRecordFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("nine fields") << "a;b;c;d;e;f;g;h;i";
        QTest::newRow("three fields") << "a;b;c";
        QTest::newRow("blanks kept") << " x ; y;z@q.de ";
        QTest::newRow("builder row") << "Berg;Anna;a@b.de;Hallo; ; ; ";
        QTest::newRow("editor row") << "B;A;a@b.de;S;default;;/x.pdf;;;;;;;;;";
        QTest::newRow("only separators") << ";;;;;;;;";
        QTest::newRow("twenty fields") << "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20";
        QTest::newRow("NUL and lone CR") << QStringLiteral("a\u0000b;c\rd;e\nf;g");
    }
    // Column c must equal slot c-1 of common::splitRecordLine. The rows cover more than seven
    // fields, fewer fields, blanks, only separators, and NUL, CR and LF inside a value.
    void loadSplitsLikeRecordFields()
    {
        QFETCH(QString, line);
        const RecipientTable t = tableOf({line});
        const common::RecordSlots fields = common::splitRecordLine(line);
        for (int c = 1; c <= kDataColumns; ++c)
            QCOMPARE(t.cell(c, 1), fields[size_t(c - 1)]);
    }

    void roundTrip()
    {
        // The first line has nine fields, the second holds only blanks, and the third has blank
        // values around its address.
        RecipientTable t = tableOf({"a;b;c;d;e;f;g;h;i", "   ", "n; ;x@y.de; ;;;"});
        QCOMPARE(t.cell(2, 3), QStringLiteral(" ")); // loading does not trim
        // Only columns 1 to 7 survive, so h and i are gone. Each written line is padded with empty
        // fields to one width, and " " is trimmed to "". The blank second row has no address and
        // is not written.
        QCOMPARE(t.buildListLines(),
                 (QStringList{"a;b;c;d;e;f;g;;;;;;;;;", "n;;x@y.de;;;;;;;;;;;;;"}));
    }

    void rowsWithoutAddressAreNotSaved()
    {
        // The first line's address field is a single blank and "Solo" has no address field at all,
        // so neither row is written.
        const RecipientTable t = tableOf({"Name;Vorname; ;Thema", "Solo"});
        QVERIFY(t.buildListLines().isEmpty());
    }

    void blankLineKeepsItsRow()
    {
        const RecipientTable t = tableOf({"a;;a@x", "", "c;;c@x"});
        // The empty line keeps its place as row 2, and "c" stays in row 3.
        QCOMPARE(names(t).mid(0, 3), (QStringList{"a", "", "c"}));
        QCOMPARE(t.cell(0, 2), QStringLiteral("2"));
        // Only the two rows with an address are written, so the blank row does not produce an
        // empty line.
        QCOMPARE(t.buildListLines().size(), 2);
    }

    // The table holds at least 19 rows and one more than its lines. Eighteen lines fit in 19 rows,
    // 19 lines need 20, and 40 lines need 41.
    void rowCount_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0 << 19;
        QTest::newRow("5 lines") << 5 << 19;
        QTest::newRow("18 lines") << 18 << 19;
        QTest::newRow("19 lines") << 19 << 20;
        QTest::newRow("40 lines") << 40 << 41;
    }
    void rowCount()
    {
        QFETCH(int, lines);
        QFETCH(int, rows);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("n%1;;a@b").arg(i);
        const RecipientTable t = tableOf(text);
        QCOMPARE(t.rowCount(), rows);
        // The last row, rows - 1, must carry its number. With 40 lines that is row 40 with "40".
        QCOMPARE(t.cell(0, rows - 1), QString::number(rows - 1)); // every row numbered
        QCOMPARE(t.countFilledRows(), lines);
    }

    // The rows read: von and bis as entered, the current row, the expected range, and the rows
    // left after deletion. Given an end past the table, the range stops at rowCount - 1. Von 30 in
    // 19 rows becomes 18 to 18. Von and bis both 0 take the current row. Deleting every data row
    // leaves two rows.
    void removal_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("5 to 100 of 19") << 19 << 5 << 100 << 1 << 5 << 18 << 5;
        QTest::newRow("30 to 40 of 19") << 19 << 30 << 40 << 1 << 18 << 18 << 18;
        QTest::newRow("current row") << 19 << 0 << 0 << 7 << 7 << 7 << 18;
        QTest::newRow("3 to 3") << 19 << 3 << 3 << 1 << 3 << 3 << 18;
        QTest::newRow("only data row") << 2 << 1 << 1 << 1 << 1 << 1 << 2;
        QTest::newRow("all of 19") << 19 << 1 << 1000 << 1 << 1 << 18 << 2;
    }
    void removal()
    {
        QFETCH(int, rowCount);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(int, current);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, rowsAfter);
        RecipientTable t;
        t.setRowCount(rowCount);
        for (int r = 1; r < rowCount; ++r)
            t.setCell(1, r, QString::number(r));
        const std::optional<RowRange> range = removalRange(von, bis, rowCount, current);
        QVERIFY(range);
        QCOMPARE(range->from, from);
        QCOMPARE(range->to, to);
        t.deleteRows(range->from, range->to);
        QCOMPARE(t.rowCount(), rowsAfter);
        // When every data row went, one data row is left with its cells emptied. Otherwise the row
        // just above the range must still hold its own number, which shows nothing above it moved.
        if (rowCount == 2 || (from == 1 && to == rowCount - 1))
            QCOMPARE(t.cell(1, 1), QString()); // the last row left is emptied
        else if (from > 1)
            QCOMPARE(t.cell(1, from - 1), QString::number(from - 1));
        // A negative von gives no range at all.
        QVERIFY(!removalRange(-1, 0, rowCount, current));
    }

    void duplicateColumn()
    {
        RecipientTable t = tableOf({"a;;a@x", "b;;b@x", "c;;c@x", "", "e;;e@x"});
        // Three filled rows at the top and one more further down: CountFilledRows is 4.
        QCOMPARE(t.countFilledRows(), 4);
        // The value is trimmed and written into rows 1 to countFilledRows(), here 1 to 4. Row 4
        // gets it though the blank line put it there empty.
        QVERIFY(t.duplicateColumn(4, QStringLiteral("  x  ")));
        QCOMPARE(t.cell(4, 1), QStringLiteral("x"));
        QCOMPARE(t.cell(4, 4), QStringLiteral("x")); // rows 1..n, whatever they hold
        QCOMPARE(t.cell(4, 5), QString());          // after n: untouched
        // A value that is blank after trimming is refused and writes nothing.
        QVERIFY(!t.duplicateColumn(4, QStringLiteral("   ")));
    }

    void pasteFillsDownAndRight()
    {
        RecipientTable t;
        // The paste starts at column 2, row 17. Tabs separate columns, and CR LF or LF separate
        // rows. The trailing LF adds no row, so three lines fill rows 17 to 19 and the table grows
        // from 19 to 20 rows.
        t.pasteText(2, 17, u"a\tb\tc\r\nd\ne\tf\tg\th\ti\tj\tk\n");
        QCOMPARE(t.rowCount(), 20); // rows 17..19
        QCOMPARE(rowCells(t, 17), (QStringList{"", "a", "b", "c", "", "", ""}));
        QCOMPARE(t.cell(2, 18), QStringLiteral("d"));
        // The third line "e…k" has seven values from column 2: e in column 2 up to j in column 7.
        // "k" would go to column 8 and is dropped.
        QCOMPARE(t.cell(7, 19), QStringLiteral("j")); // values past column 7 are dropped
        QCOMPARE(t.cell(0, 19), QStringLiteral("19")); // a row the paste added is numbered
        // pasteLastRow gives the row the last pasted line reaches: three lines from row 17 end in
        // row 19.
        QCOMPARE(RecipientTable::pasteLastRow(17, u"a\r\nd\ne\n"), 19);
        // A text without tab or line break fills only the one cell.
        t.pasteText(3, 1, u"single");
        QCOMPARE(t.cell(3, 1), QStringLiteral("single"));
    }

    // The list has no quoting: a ';', CR or LF in a saved value shifts its
    // columns or splits its row. Blanks around a value are trimmed away.
    void valuesTheListCannotHold_data()
    {
        // fitsListFormat judges the value after trimming. A ';', CR or LF inside the value fails,
        // while a line break at the end is trimmed away and fits. A non-breaking space is
        // accepted.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fits");
        QTest::newRow("plain") << "Smith Jr" << true;
        QTest::newRow("semicolon") << "Smith; Jr" << false;
        QTest::newRow("trailing semicolon") << "Smith;" << false;
        QTest::newRow("LF inside") << "Zeile 1\nZeile 2" << false;
        QTest::newRow("CR LF inside") << "Zeile 1\r\nZeile 2" << false;
        QTest::newRow("lone CR inside") << "a\rb" << false;
        QTest::newRow("line break at the end, trimmed away") << " a\r\n" << true;
        QTest::newRow("NBSP") << QStringLiteral("a\u00a0b") << true;
    }
    void valuesTheListCannotHold()
    {
        QFETCH(QString, value);
        QFETCH(bool, fits);
        QCOMPARE(fitsListFormat(value), fits);
        // Row 1 has an address and is written. Row 2 has none, so what it holds is not checked.
        RecipientTable t = tableOf({"a;;a@x", "n;;"});
        t.setCell(4, 1, value);
        t.setCell(2, 2, QStringLiteral("x;y")); // a row without an address is not written
        // Only row 1, column 4 can be unfit, because the ';' in row 2 is in a row that is not
        // saved.
        QCOMPARE(bool(t.firstUnfitCell()), !fits);
        if (!fits) {
            QCOMPARE(t.firstUnfitCell()->row, 1);
            QCOMPARE(t.firstUnfitCell()->col, 4);
        }
        QCOMPARE(t.countUnfitValues(), fits ? 0 : 1);
    }

    void editKeepsTheOtherCells()
    {
        // The eighth field "h" is dropped on load. Setting a cell stores the text as given, ';'
        // included, without splitting it.
        RecipientTable t = tableOf({"a;b;c;d;e;f;g;h"});
        t.setCell(3, 1, QStringLiteral("x;y"));
        t.setCell(7, 1, QString());
        // Column 3 holds "x;y" whole, column 7 is now empty, and all other cells are as loaded.
        QCOMPARE(rowCells(t, 1), (QStringList{"a", "b", "x;y", "d", "e", "f", ""}));
    }
};

KTX_TEST_MAIN(TestRecipientTable)
} // namespace tst_recipient_table

#include "tst_recipient_table.moc"
