// The import window's text: a file's lines kept as they are, and edits with
// undo and redo.
#include "test_env.h"

#include "platform/text_file.h"
#include "recipients/line_buffer.h"

namespace tst_line_buffer {

using namespace recipients;

class TestLineBuffer : public QObject {
    Q_OBJECT

private slots:
    // The lines are the file's lines by the text-file rule, every character
    // kept: a non-breaking space stays one, a CR inside a CR LF file stays.
    void fileLinesKeptExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("cp1252 NBSP and lone CR")
            << QByteArray("M\xFCller\xA0Jr;a@x\r\nb\rc;\r\r\n") << QStringList{QStringLiteral("Müller\u00a0Jr;a@x"), "b\rc;\r"};
        QTest::newRow("UTF-8 NBSP, LF file")
            << QByteArray("a\xC2\xA0" "b\nc\n") << QStringList{QStringLiteral("a\u00a0b"), "c"};
        QTest::newRow("UTF-8 mark, lone LF") << QByteArray("\xEF\xBB\xBF" "a\nb\r\nc")
                                             << QStringList{"a\nb", "c"};
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE" "a\0\xA0\0\r\0\n\0b\0", 12)
                                   << QStringList{QStringLiteral("a\u00a0"), "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{""};
    }
    void fileLinesKeptExactly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        LineBuffer buffer;
        buffer.setFileBytes(bytes);
        QCOMPARE(buffer.lines(), lines);
        if (!bytes.isEmpty())
            QCOMPARE(buffer.lines(), platform::parseText(bytes).lines);
        QCOMPARE(buffer.text(), lines.join('\n'));
        QVERIFY(buffer.widestLine() >= std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) {
                                           return a.size() < b.size();
                                       })->size());
    }

    void editsUndoAndRedo()
    {
        LineBuffer buffer;
        buffer.setFileBytes("a;b\r\nc;d\r\ne;f\r\n");
        // Typing on one line is undone at once.
        TextPos at = buffer.replace({0, 1}, {0, 1}, u"x");
        at = buffer.replace(at, at, u"y");
        QCOMPARE(buffer.line(0), QStringLiteral("axy;b"));
        // A paste over a selection across lines, with CR LF line breaks.
        at = buffer.replace({0, 3}, {2, 1}, u"1\r\n2\n3");
        QCOMPARE(at, (TextPos{2, 1}));
        QCOMPARE(buffer.lines(), (QStringList{"axy1", "2", "3;f"}));
        QCOMPARE(buffer.textBetween({2, 1}, {0, 2}), QStringLiteral("y1\n2\n3"));
        QCOMPARE(*buffer.undo(), (TextPos{0, 3}));
        QCOMPARE(buffer.lines(), (QStringList{"axy;b", "c;d", "e;f"}));
        QCOMPARE(*buffer.undo(), (TextPos{0, 1}));
        QCOMPARE(buffer.line(0), QStringLiteral("a;b"));
        QVERIFY(!buffer.undo());
        QCOMPARE(*buffer.redo(), (TextPos{0, 3}));
        QCOMPARE(*buffer.redo(), (TextPos{2, 1}));
        QCOMPARE(buffer.lines(), (QStringList{"axy1", "2", "3;f"}));
        QVERIFY(!buffer.redo());
        // Joining two lines, then a new text: the edits are forgotten.
        buffer.replace({0, 4}, {1, 0}, u"");
        QCOMPARE(buffer.line(0), QStringLiteral("axy12"));
        buffer.setLines({});
        QVERIFY(buffer.isEmpty());
        QVERIFY(!buffer.undo());
    }

    void blank()
    {
        LineBuffer buffer;
        QVERIFY(buffer.isBlank());
        buffer.setFileBytes(" \t\r\n\r\n  ");
        QVERIFY(buffer.isBlank());
        buffer.setFileBytes(" \xA0 ");
        QVERIFY(!buffer.isBlank());
        buffer.replace({0, 0}, buffer.end(), u" ");
        QVERIFY(buffer.isBlank());
    }
};

KTX_TEST_MAIN(TestLineBuffer)
} // namespace tst_line_buffer

#include "tst_line_buffer.moc"
