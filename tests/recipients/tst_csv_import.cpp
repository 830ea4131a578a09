// Import of separated text into the recipient table: the split of a line,
// separator detection, spreadsheet quoting and the table's rows after it.
#include "test_env.h"

#include "recipients/csv_import.h"

namespace tst_csv_import {

using namespace recipients;

namespace {

// Copies the values of an ImportValues range into a QStringList so that QCOMPARE can compare them
// with an expected list and print both when they differ.
QStringList values(const ImportValues& v)
{
    return QStringList(v.begin(), v.end());
}

// Feeds the lines to importIntoTable through an index callback: the count is lines.size() and the
// callback returns lines[i]. The separator defaults to ';'.
ImportSummary importLines(RecipientTable& table, const QStringList& lines, QStringView sep = u";")
{
    return importIntoTable(table, lines.size(), [&](qsizetype i) { return lines[i]; }, sep);
}

} // namespace

class TestCsvImport : public QObject {
    Q_OBJECT

private slots:
    // Every expected list holds seven values. "a;b;c" gives three values and four empty ones, and
    // "1;…;9" loses 8 and 9. A trailing separator ends in an empty value, and blanks around a
    // value stay. A quote mark that is not at a field's start, or is never closed, is kept as an
    // ordinary character.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three values") << "a;b;c" << ";" << QStringList{"a", "b", "c", "", "", "", ""};
        QTest::newRow("nine values") << "1;2;3;4;5;6;7;8;9" << ";" << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("trailing separator") << "a;b;" << ";" << QStringList{"a", "b", "", "", "", "", ""};
        QTest::newRow("leading empties") << ";;x" << ";" << QStringList{"", "", "x", "", "", "", ""};
        QTest::newRow("not trimmed") << " a , b " << "," << QStringList{" a ", " b ", "", "", "", "", ""};
        QTest::newRow("quote inside a field") << "ab\"c,d" << "," << QStringList{"ab\"c", "d", "", "", "", "", ""};
        QTest::newRow("unclosed quote") << "\"Müller, Hans" << "," << QStringList{"\"Müller", " Hans", "", "", "", "", ""};
    }
    // Lines without quoting split as SplitImportLine splits them.
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, sep);
        QFETCH(QStringList, expected);
        // SplitImportLine and importRecords must agree on an unquoted line: the same text gives
        // one record with the same seven values.
        QCOMPARE(values(SplitImportLine(text, sep)), expected);
        const std::vector<ImportRecord> records = importRecords({text}, sep);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(values(records[0].values), expected);
    }

    // An empty "second" means the lines must give exactly one record. Otherwise the second record
    // must start with that value, which shows where the first record's quoted field ended.
    void quoted_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("second"); // the second record's first value, if any
        QTest::newRow("separator inside") << QStringList{"\"Müller, Hans\",Anna,a@x.de"} << QStringList{"Müller, Hans", "Anna", "a@x.de", "", "", "", ""} << QString();
        QTest::newRow("doubled quote") << QStringList{"\"Er sagte \"\"Hallo\"\"\",b"} << QStringList{"Er sagte \"Hallo\"", "b", "", "", "", "", ""} << QString();
        // The open quote on "Zeile 1" carries the field onto the next line, joined by '\n'. The
        // three lines become two records, and the second starts with "c".
        QTest::newRow("line break inside") << QStringList{"\"Zeile 1", "Zeile 2\",b", "c,d"} << QStringList{"Zeile 1\nZeile 2", "b", "", "", "", "", ""} << "c";
        QTest::newRow("two fields over three lines") << QStringList{"\"a", "b\",\"c", "d\",e", "f,g"} << QStringList{"a\nb", "c\nd", "e", "", "", "", ""} << "f";
        // The closing mark at the end of the first line ends the record there. The second line
        // starts a new record instead of continuing a quoted field.
        QTest::newRow("mark at a line's end closes") << QStringList{"\"a\"", "\"c\",d"} << QStringList{"a", "", "", "", "", "", ""} << "c";
        // The mark is never closed, so it is kept in the value "\"a". The line is split at its
        // comma and the next line is not joined to it.
        QTest::newRow("never closed: an ordinary mark") << QStringList{"\"a,b", "c,d"} << QStringList{"\"a", "b", "", "", "", "", ""} << "c";
        QTest::newRow("empty quoted") << QStringList{"\"\",\"\",x"} << QStringList{"", "", "x", "", "", "", ""} << QString();
        // The characters of a line stay as they are: a non-breaking space, a CR.
        QTest::newRow("NBSP and lone CR kept") << QStringList{QStringLiteral("a\u00a0b,c\r,\"d\re\"\r")} << QStringList{QStringLiteral("a\u00a0b"), "c\r", "d\re\r", "", "", "", ""} << QString();
    }
    void quoted()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, first);
        QFETCH(QString, second);
        const std::vector<ImportRecord> r = importRecords(lines, u",");
        // One record when "second" is empty, two otherwise. For "two fields over three lines",
        // four input lines give two records, because the first three merge.
        QCOMPARE(int(r.size()), second.isEmpty() ? 1 : 2);
        QCOMPARE(values(r[0].values), first);
        if (!second.isEmpty())
            QCOMPARE(r[1].values[0], second);
    }

    // The rows show that a semicolon wins when both kinds of separator appear. A separator only on
    // the fifth line is not found. Empty text and text without a separator give an empty result.
    // Separators inside quoted fields are not counted, and neither is a field that is only opened
    // by a mark inside a field.
    void detectSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sep");
        QTest::newRow("semicolon wins") << "a,b\nc;d" << ";";
        QTest::newRow("comma") << "a,b\nc\nd\ne\nf;g" << ",";
        QTest::newRow("none in four lines") << "a\nb\nc\nd\ne;f" << "";
        QTest::newRow("empty") << "" << "";
        // Separators inside quoted fields do not count.
        QTest::newRow("semicolon in a quoted field") << "\"Smith; Jr\",John,j@x" << ",";
        QTest::newRow("semicolon in a later quoted field") << "a,\"x;y\",b" << ",";
        // The quoted field spans the first line break, so the ';' inside it is ignored and the
        // comma after the closing mark decides.
        QTest::newRow("quoted field over a line break") << "\"a;\nb\",c\nd\ne\nf" << ",";
        QTest::newRow("quoted semicolon file") << "\"Smith, Jr\";John;j@x" << ";";
        QTest::newRow("a mark never closed counts as a character") << "\"a;b" << ";";
        QTest::newRow("a mark inside a field opens nothing") << "a\"b;c\"" << ";";
    }
    void detectSeparator()
    {
        QFETCH(QString, text);
        QFETCH(QString, sep);
        QCOMPARE(DetectSeparator(text), sep);
    }

    // The rows after an import are the larger of the rows before and lines + 1. Thirty lines into
    // 19 rows give 31, while five lines into 41 rows leave 41 and do not shrink the table.
    void importRowCountAndNumbers_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("30 into 19") << 19 << 30 << 31;
        QTest::newRow("5 into 41") << 41 << 5 << 41;
    }
    void importRowCountAndNumbers()
    {
        QFETCH(int, rowsBefore);
        QFETCH(int, lines);
        QFETCH(int, rowsAfter);
        RecipientTable t;
        // Row 0 is skipped. Rows 1 to rowsBefore-1 get "old" in column 1 so the test can see
        // whether the import clears them.
        t.setRowCount(rowsBefore);
        for (int r = 1; r < rowsBefore; ++r)
            t.setCell(1, r, QStringLiteral("old"));
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("n%1;v;a@x").arg(i);
        importLines(t, text);
        QCOMPARE(t.rowCount(), rowsAfter);
        // Line i lands in row i + 1, so the last line, "n<lines-1>", is in row `lines`. For 30
        // lines, "n29" is in row 30.
        QCOMPARE(t.cell(1, lines), QStringLiteral("n%1").arg(lines - 1));
        // Every row below the imported lines has lost its "old" value but keeps its number in
        // column 0. For "5 into 41" this covers rows 6 to 40.
        for (int r = lines + 1; r < rowsAfter; ++r) {
            QCOMPARE(t.cell(1, r), QString());
            QCOMPARE(t.cell(0, r), QString::number(r));
        }
    }

    void blankLineLeavesItsRowEmpty()
    {
        RecipientTable t;
        // The second line holds only blanks but still takes row 2. The third line has three values
        // and lands in row 3.
        importLines(t, {"a;b;c@x;d;e;f;g", "  ", "a;b;c"});
        QCOMPARE(t.cell(1, 2), QString());
        QCOMPARE(t.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(t.cell(3, 3), QStringLiteral("c"));
        // Column 4 of row 3 has to be empty because the short line "a;b;c" is padded with empty
        // values.
        QCOMPARE(t.cell(4, 3), QString()); // nothing left over from the line before
    }

    // A first line without '@' in its address field names the columns: it
    // is left out, and the rows count from the next line.
    void columnNames_data()
    {
        // "skipped" is the expected summary.columnNames and "rows" the expected summary.rows. "no
        // address column" has no third field at all and is still taken as column names. A blank
        // first line is not taken as column names: it keeps row 1 empty and is not counted, so the
        // later header line is the one counted row.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<int>("rows");
        QTest::newRow("column names") << QStringList{"Name;Vorname;Email", "a;b;a@x", "c;d;c@x"} << true << "a" << 2;
        QTest::newRow("no address column") << QStringList{"Name;Vorname", "a;b;a@x"} << true << "a" << 1;
        QTest::newRow("a recipient first") << QStringList{"a;b;a@x", "c;d;c@x"} << false << "a" << 2;
        QTest::newRow("blank first line") << QStringList{"", "Name;Vorname;Email"} << false << "" << 1;
        QTest::newRow("only later lines lack an address") << QStringList{"a;b;a@x", "Name;Vorname;Email"} << false << "a" << 2;
    }
    void columnNames()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, skipped);
        QFETCH(QString, firstName);
        QFETCH(int, rows);
        RecipientTable t;
        const ImportSummary summary = importLines(t, lines);
        QCOMPARE(summary.columnNames, skipped);
        QCOMPARE(summary.rows, rows);
        // Whether or not a header was left out, row 1 must hold the first recipient's name and
        // carry the number 1.
        QCOMPARE(t.cell(1, 1), firstName);
        QCOMPARE(t.cell(0, 1), QStringLiteral("1"));
    }
};

KTX_TEST_MAIN(TestCsvImport)
} // namespace tst_csv_import

#include "tst_csv_import.moc"
