// Import of separated text into the recipient table: the split of a line,
// separator detection, spreadsheet quoting and the table's rows after it.
#include "test_env.h"

#include "recipients/csv_import.h"

using namespace recipients;

namespace {

QStringList values(const ImportValues& v)
{
    return QStringList(v.begin(), v.end());
}

} // namespace

class TestCsvImport : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(values(SplitImportLine(text, sep)), expected);
        const std::vector<ImportRecord> records = ImportRecords(text, sep);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(values(records[0].values), expected);
    }

    void quoted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("records");
        QTest::newRow("separator inside") << "\"Müller, Hans\",Anna,a@x.de" << QStringList{"Müller, Hans", "Anna", "a@x.de", "", "", "", ""} << 1;
        QTest::newRow("doubled quote") << "\"Er sagte \"\"Hallo\"\"\",b" << QStringList{"Er sagte \"Hallo\"", "b", "", "", "", "", ""} << 1;
        QTest::newRow("line break inside") << "\"Zeile 1\r\nZeile 2\",b\r\nc,d" << QStringList{"Zeile 1\r\nZeile 2", "b", "", "", "", "", ""} << 2;
        QTest::newRow("empty quoted") << "\"\",\"\",x" << QStringList{"", "", "x", "", "", "", ""} << 1;
    }
    void quoted()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, first);
        QFETCH(int, records);
        const std::vector<ImportRecord> r = ImportRecords(text, u",");
        QCOMPARE(int(r.size()), records);
        QCOMPARE(values(r[0].values), first);
        if (records == 2)
            QCOMPARE(r[1].values[0], QStringLiteral("c"));
    }

    void detectSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sep");
        QTest::newRow("semicolon wins") << "a,b\nc;d" << ";";
        QTest::newRow("comma") << "a,b\nc\nd\ne\nf;g" << ",";
        QTest::newRow("none in four lines") << "a\nb\nc\nd\ne;f" << "";
        QTest::newRow("empty") << "" << "";
    }
    void detectSeparator()
    {
        QFETCH(QString, text);
        QFETCH(QString, sep);
        QCOMPARE(DetectSeparator(text), sep);
    }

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
        t.setRowCount(rowsBefore);
        for (int r = 1; r < rowsBefore; ++r)
            t.setCell(1, r, QStringLiteral("old"));
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("n%1;v;a@x\n").arg(i);
        ImportIntoTable(t, text, u";");
        QCOMPARE(t.rowCount(), rowsAfter);
        QCOMPARE(t.cell(1, lines), QStringLiteral("n%1").arg(lines - 1));
        for (int r = lines + 1; r < rowsAfter; ++r) {
            QCOMPARE(t.cell(1, r), QString());
            QCOMPARE(t.cell(0, r), QString::number(r));
        }
    }

    void blankLineLeavesItsRowEmpty()
    {
        RecipientTable t;
        ImportIntoTable(t, u"a;b;c;d;e;f;g\n  \na;b;c", u";");
        QCOMPARE(t.cell(1, 2), QString());
        QCOMPARE(t.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(t.cell(3, 3), QStringLiteral("c"));
        QCOMPARE(t.cell(4, 3), QString()); // nothing left over from the line before
    }
};

KTX_TEST_MAIN(TestCsvImport)
#include "tst_csv_import.moc"
