/*
 * Tests the semicolon-separated recipient list: parsing one line into a seven-column RecipientRow,
 * the three line shapes written for it (builder, editor, dispatched), and reading and writing
 * whole files. The main rule checked is that readRecipientList keeps every line as text in
 * list.lines and writeRecipientList puts the exact bytes back when nothing changed, including the
 * encoding mark, the line ends and odd or random content. Rows are parsed from list.lines on
 * demand, so a change is made by replacing one line with a writer's output and writing the list.
 * All files live under the isolated test home.
 */
#include "test_env.h"

#include "mailing/recipient_list.h"
#include "platform/errors.h"

#include <QRandomGenerator>

namespace tst_recipient_list {

using namespace mailing;

namespace {

// Places list files in the isolated home's lists folder, so reads and writes never touch the
// user's real list.
QString listPath(const QString& name)
{
    return testing::isolatedHome().root() + QStringLiteral("/lists/") + name;
}

// Flattens a row in column order so it can be compared with the expected string lists.
QStringList columns(const RecipientRow& r)
{
    return {r.name, r.firstName, r.email, r.subject, r.textFile, r.sent, r.attachment};
}

} // namespace

class TestRecipientList : public QObject {
    Q_OBJECT

private slots:
    void location()
    {
        QCOMPARE(defaultListPath(), testing::isolatedHome().userDir() + QStringLiteral("amdata/sendlist.csv"));
    }

    void parseRow_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        // Fields are not trimmed: the builder's single blanks come back as single blanks.
        QTest::newRow("builder") << "Berg;Anna;a@b.de;Hallo; ; ; "
                                 << QStringList{"Berg", "Anna", "a@b.de", "Hallo", " ", " ", " "};
        // Fields past the seventh are dropped, as the 20-field row also shows, and missing ones
        // become empty strings.
        QTest::newRow("editor") << "Berg;Anna;a@b.de;Hallo;default;;/x/a.pdf;;;;;;;;;"
                                << QStringList{"Berg", "Anna", "a@b.de", "Hallo", "default", "", "/x/a.pdf"};
        QTest::newRow("dispatched") << " Berg ;Anna;a@b.de;Hallo; ; Mailadresse fehlt oder ungültig!; ;"
                                    << QStringList{" Berg ", "Anna", "a@b.de", "Hallo", " ",
                                                   " Mailadresse fehlt oder ungültig!", " "};
        QTest::newRow("short") << "Berg;Anna" << QStringList{"Berg", "Anna", "", "", "", "", ""};
        QTest::newRow("20 fields") << "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20"
                                   << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        // CR and LF inside the text are plain field content here; lines are split by
        // readRecipientList, not by parseRecipientRow.
        QTest::newRow("lone CR and LF") << "Be\rrg;An\nna;a@b.de"
                                        << QStringList{"Be\rrg", "An\nna", "a@b.de", "", "", "", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", "", "", "", "", ""};
    }

    void parseRow()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QCOMPARE(columns(parseRecipientRow(line)), expected);
    }

    void rowShapes()
    {
        // The builder fills the text file, sent and attachment columns with one blank each.
        QCOMPARE(builderRowLine("Berg", "Anna", "a@b.de", "Hallo"), QStringLiteral("Berg;Anna;a@b.de;Hallo; ; ; "));
        const RecipientRow row{" Berg ", "Anna", "a@b.de", "Hallo", " ", "old", " /x/a.pdf "};
        // The editor shape trims every field, writes the blank text file as empty and ends in nine
        // semicolons, giving 7 + 9 = 16 fields.
        QCOMPARE(editorRowLine(row), QStringLiteral("Berg;Anna;a@b.de;Hallo;;old;/x/a.pdf;;;;;;;;;"));
        // A row whose email is only blanks gives an empty line instead of a row.
        QCOMPARE(editorRowLine({"Berg", "Anna", "  ", "Hallo", "", "", ""}), QString());
        // The dispatched shape keeps every field as it is and ends with one semicolon.
        QCOMPARE(dispatchedRowLine(row), QStringLiteral(" Berg ;Anna;a@b.de;Hallo; ;old; /x/a.pdf ;"));
        // What every writer makes, every reader takes.
        for (const QString& line : {builderRowLine("Berg", "Anna", "a@b.de", "Hallo"), editorRowLine(row),
                                    dispatchedRowLine(row)})
            QCOMPARE(parseRecipientRow(line).email, QStringLiteral("a@b.de"));
    }

    // Whatever a list holds, reading and writing it back unchanged gives the
    // same bytes: no line lost, added or reordered, the mark kept.
    void unchangedWriteKeepsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // lineCount is how many entries list.lines must hold; -1 skips that check for the random
        // bytes.
        QTest::addColumn<int>("lineCount");
        QByteArray garbage(4096, Qt::Uninitialized);
        // A fixed seed makes the garbage row the same bytes on every run.
        QRandomGenerator rng(7);
        for (char& c : garbage)
            c = char(rng.bounded(256));
        const QByteArray megaLine = "Berg;Anna;a@b.de;" + QByteArray(1 << 20, 'x') + "; ; ; ";
        QTest::newRow("ansi") << QByteArray("M\xfcller;J\xfcrgen;j@m.de;Gr\xfc\xdf""e; ; ; \r\n\r\nB;A;b@a.de;S; ; ; \r\n") << 3;
        QTest::newRow("utf-8 mark") << QByteArray("\xef\xbb\xbfM\xc3\xbcller;J;j@m.de;S; ; ; \r\n") << 1;
        QTest::newRow("utf-8 without mark") << QByteArray("M\xc3\xbcller;J\xc3\xbcrgen;j@m.de;S; ; ; \n") << 1;
        QTest::newRow("utf-16 le mark") << QByteArray("\xff\xfeM\0;\0a\0@\0b\0\r\0\n\0", 16) << 1;
        QTest::newRow("utf-16 be mark") << QByteArray("\xfe\xff\0M\0;\0a\0@\0b\0\r\0\n", 16) << 1;
        QTest::newRow("lf only") << QByteArray("A;B;a@b.de\nC;D;c@d.de\n") << 2;
        QTest::newRow("lone cr and lf inside") << QByteArray("A\rx;B;a@b.de\r\nC;D\ny;c@d.de\r\n") << 2;
        QTest::newRow("no final break") << QByteArray("A;B;a@b.de\r\nC;D;c@d.de") << 2;
        // A final line break ends the last line instead of opening an empty one: the empty line,
        // the blank one, the row and the empty line after it make 4.
        QTest::newRow("blank lines") << QByteArray("\r\n  \r\nA;B;a@b.de\r\n\r\n") << 4;
        // A line of over a megabyte must pass through whole, so reading has no line length limit.
        QTest::newRow("1 MB line") << megaLine + "\r\nA;B;c@d.de\r\n" << 2;
        QTest::newRow("20 fields") << QByteArray("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20\r\n") << 1;
        QTest::newRow("garbage") << garbage << -1;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void unchangedWriteKeepsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lineCount);
        const QString path = listPath(QStringLiteral("roundtrip.csv"));
        testing::writeBytes(path, bytes);
        RecipientList list = readRecipientList(path);
        if (lineCount >= 0)
            QCOMPARE(list.lines.size(), lineCount);
        writeRecipientList(path, list);
        // Comparing raw bytes catches any change in encoding, mark, line ends or content.
        QCOMPARE(testing::readBytes(path), bytes);
    }

    void changedRowKeepsMarkAndOrder_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QByteArray>("name"); // of row 1, in UTF-8
        QTest::newRow("utf-8 mark") << QByteArray("\xef\xbb\xbf") << QByteArray("A");
        // As Linux editors save: no mark; the umlaut makes it UTF-8.
        QTest::newRow("utf-8 without mark") << QByteArray() << QByteArray("M\xc3\xbcller");
    }
    void changedRowKeepsMarkAndOrder()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QByteArray, name);
        const QString path = listPath(QStringLiteral("marked.csv"));
        testing::writeBytes(path, mark + name + ";B;a@b.de\r\n\r\nC;D;c@d.de\r\n");
        RecipientList list = readRecipientList(path);
        // The first line decodes as UTF-8 in both rows: by its mark in one, by its content in the
        // other.
        QCOMPARE(parseRecipientRow(list.lines[0]).name, QString::fromUtf8(name));
        RecipientRow row = parseRecipientRow(list.lines[2]);
        row.sent = QStringLiteral("Zdeněk"); // no Windows-1252 byte, the file is UTF-8 anyway
        list.lines[2] = dispatchedRowLine(row);
        writeRecipientList(path, list);
        // Only row 3 changes: it is written back in UTF-8 with CRLF, its dispatched form leaves
        // the empty columns empty and ends in a semicolon, and the mark, row 1 and the empty line
        // stay as they were.
        QCOMPARE(testing::readBytes(path),
                 mark + name + ";B;a@b.de\r\n\r\nC;D;c@d.de;;;Zden\xc4\x9bk;;\r\n");
    }

    void missingFile()
    {
        // Unlike an empty file, a missing one makes reading throw platform::FileError.
        QVERIFY_THROWS_EXCEPTION(platform::FileError, readRecipientList(listPath(QStringLiteral("none.csv"))));
    }
};

KTX_TEST_MAIN(TestRecipientList)
} // namespace tst_recipient_list

#include "tst_recipient_list.moc"
