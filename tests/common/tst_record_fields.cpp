/*
 * Tests the helpers that cut record lines into fields and put them back together, plus related
 * text and file checks. trimmed, isBlank and trimmedView share one rule for dropping control codes
 * at both ends. ExtractField reads a single field, and splitRecordLine or SplitRecordFields fill a
 * fixed set of slots that JoinRecordFields and joinRecordSlots turn back into a line. RecordFields
 * and JoinedRecord are global, so a split overwrites every slot and the join slot clears the
 * buffer first. Other slots cover StripSeparators, KeepPrintableChars, IsGarbledText,
 * FirstCharCode, GetFileVersionString and GetSystemLanguageName.
 */
#include "test_env.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

#include <QTemporaryDir>

namespace tst_record_fields {

using namespace common;

namespace {

// Copies the slots into a QStringList so they can be compared with the expected lists.
QStringList slotList(const RecordSlots& values)
{
    return QStringList(values.begin(), values.end());
}

// A split always yields kRecordSlotCount slots and leaves those past the last field empty, so
// expected lists are padded to that size.
QStringList padded(QStringList values)
{
    while (values.size() < kRecordSlotCount)
        values.append(QString());
    return values;
}

} // namespace

class TestRecordFields : public QObject {
    Q_OBJECT

private slots:
    void trimmedRemovesControlCodesOnly()
    {
        // Blanks, tabs, CR, LF, 0x01 and NUL go at both ends, while the inner blank between a and
        // b stays.
        QCOMPARE(trimmed(QStringLiteral("\x01 \t a b \r\n") + QChar(0)), QStringLiteral("a b"));
        // U+00A0 is not a control code and stays.
        QCOMPARE(trimmed(u"\u00A0x "), QStringLiteral("\u00A0x"));
        QVERIFY(isBlank(u" \t\r\n"));
        QVERIFY(!isBlank(u" x "));
        // The views follow the same rule, on text and on bytes.
        QCOMPARE(common::trimmedView(u"\x01 a b \r\n"), QStringView(u"a b"));
        QCOMPARE(common::trimmedView(QByteArrayView("\x01 \t a b \r\n")), QByteArrayView("a b"));
        // On bytes, the UTF-8 pair C2 A0 consists of two non-control bytes, so it stays too.
        QCOMPARE(common::trimmedView(QByteArrayView("\xC2\xA0x ")), QByteArrayView("\xC2\xA0x"));
        QVERIFY(common::trimmedView(u" \t ").isEmpty());
    }

    void extractField_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // Fields count from 0. An index past the last field or below 0 gives an empty string, and
        // the field found is trimmed, so in "control codes" the tab and 0x01 before z and the CR
        // after it go.
        QTest::newRow("second") << "a;b" << 1 << "b";
        QTest::newRow("empty middle") << "a;;c" << 1 << "";
        QTest::newRow("after last ;") << "a;b;" << 2 << "";
        QTest::newRow("beyond") << "a;b" << 5 << "";
        QTest::newRow("empty line") << "" << 0 << "";
        QTest::newRow("trimmed") << " x ;y" << 0 << "x";
        QTest::newRow("no ;") << " whole " << 0 << "whole";
        QTest::newRow("no ; index 1") << "whole" << 1 << "";
        QTest::newRow("negative") << "a;b" << -1 << "";
        QTest::newRow("control codes") << "a;\t\x01z\r" << 1 << "z";
    }
    void extractField()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(ExtractField(line, index), expected);
    }

    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("recipient row") << "N;V;E;S; ; ; "
                                       << padded({"N", "V", "E", "S", " ", " ", " "});
        // A trailing ';' adds one more empty field, and it falls within the padding.
        QTest::newRow("ends with ;") << "a;b;" << padded({"a", "b", ""});
        QTest::newRow("empty") << "" << padded({});
        QStringList sixteen;
        for (int i = 1; i <= 16; ++i)
            sixteen << QString::number(i);
        // Fields after the fifteenth are dropped, so 16 values keep the first 15, and 15 values
        // plus a ';' also give 15.
        QTest::newRow("16 fields") << sixteen.join(';') << sixteen.mid(0, 15);
        QTest::newRow("15 fields and ;") << sixteen.mid(0, 15).join(';') + ';' << sixteen.mid(0, 15);
        // Unlike ExtractField, splitting keeps the values untrimmed.
        QTest::newRow("untrimmed") << " a ;b" << padded({" a ", "b"});
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(slotList(splitRecordLine(line)), fields);
        // The global RecordFields gets the same result, but its index starts at 1, so slot 1 holds
        // field 0 and slot 15 holds field 14.
        SplitRecordFields(line);
        QCOMPARE(slotList(RecordFields.values()), fields);
        QCOMPARE(RecordFields[1], fields[0]);
        QCOMPARE(RecordFields[15], fields[14]);
    }

    void shortLineAfterLongLeavesNothingBehind()
    {
        SplitRecordFields(u"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15");
        // The shorter line empties the slots the long one had filled, so no old value survives
        // past "y".
        SplitRecordFields(u"x;y");
        QCOMPARE(slotList(RecordFields.values()), padded({"x", "y"}));
        SplitRecordFields(u"");
        QCOMPARE(slotList(RecordFields.values()), padded({}));
    }

    void slotNumbersOutsideOneToFifteenThrow()
    {
        // Only slot numbers 1 to 15 are valid; 0 and 16 throw std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, RecordFields[0]);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, RecordFields[16]);
    }

    void join()
    {
        // Clears the shared buffer so that values left by the split slots cannot reach this join.
        clearRecordBuffer();
        RecordFields[1] = QStringLiteral(" N ");
        RecordFields[2] = QStringLiteral("V");
        RecordFields[3] = QStringLiteral("E");
        RecordFields[4] = QStringLiteral("S\t");
        // The join trims each slot and puts a ';' after every one, so four values and eleven empty
        // slots give 15 separators.
        JoinRecordFields();
        QCOMPARE(JoinedRecord, QStringLiteral("N;V;E;S;") + QString(11, ';'));
        QCOMPARE(JoinedRecord.count(';'), 15);
        // The join leaves the slots as they are.
        QCOMPARE(RecordFields[1], QStringLiteral(" N "));

        RecordFields[3] = QStringLiteral(" \t ");
        JoinRecordFields();
        // A third slot that trims to nothing empties the whole join, although the empty slots 5 to
        // 15 above did not.
        QCOMPARE(JoinedRecord, QString());

        RecordSlots values;
        values.fill(QStringLiteral("v"));
        // "v;" appears fifteen times, because the last slot is followed by a ';' as well.
        QCOMPARE(joinRecordSlots(values), QStringLiteral("v;").repeated(15));
        values[2].clear();
        QCOMPARE(joinRecordSlots(values), QString());
    }

    void splitThenJoinRoundTripsARecipientRow()
    {
        const QString row = QStringLiteral("Name;Vor;a@b.de;Thema;t.txt;;anh.pdf;;;;;;;;;");
        // The split keeps values as they are and the join adds the closing ';', so a row of 15
        // fields ending in ';' comes back unchanged.
        QCOMPARE(joinRecordSlots(splitRecordLine(row)), row);
    }

    void stripSeparators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Tabs, CR LF pairs, blanks and the letters "kqo" in any case are removed, while a lone CR
        // or LF stays.
        QTest::newRow("all kinds") << "A\tB\r\nC kqo KQO" << "ABC";
        QTest::newRow("lone CR and LF stay") << "a\rb\nc" << "a\rb\nc";
        // The blank goes, but the "kqo" left behind is not removed, so only a "kqo" that stood
        // whole in the input is found.
        QTest::newRow("blank-made kqo stays") << "k qo" << "kqo";
        // There is one pass only: taking out the inner "kqo" leaves "kqo", which stays, just as
        // the inner CR LF of the last row leaves a CR LF that stays.
        QTest::newRow("no rescan") << "kkqoqo" << "kqo";
        QTest::newRow("mixed case") << "xKqOy" << "xy";
        // U+212A is not taken as a k, even though it stands for the letter K.
        QTest::newRow("kelvin sign is no k") << "\u212Aqo" << "\u212Aqo";
        QTest::newRow("CR CR LF LF") << "\r\r\n\n" << "\r\n";
    }
    void stripSeparators()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripSeparators(text), expected);
    }

    void keepPrintableChars()
    {
        // Only a, b, ~, ! and z remain; the blank, é, DEL, CR, LF and 0x01 are all dropped.
        QCOMPARE(KeepPrintableChars(u"a b\u00E9\x7F~!\r\n\x01z"), QStringLiteral("ab~!z"));
    }

    void garbled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("garbled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("separators only") << " \t\r\n kqo" << false;
        QTest::newRow("plain settings") << "smtp.example.org\r\nuser@example.org\r\n25\r\n" << false;
        // Separators are stripped first, then printable characters are counted against
        // round(length / 1.4). For ten characters that limit is 7: seven printable with three high
        // is fine, six printable is garbled. An empty text gives a limit of 0 and is never
        // garbled.
        QTest::newRow("3 of 10 high") << "abcdefg\u00E4\u00F6\u00FC" << false;
        QTest::newRow("4 of 10 high") << "abcdef\u00E4\u00F6\u00FC\u00DF" << true;
        QTest::newRow("4 of 10 high, blanks aside") << "ab cd ef \u00E4\u00F6\u00FC\u00DF" << true;
        QTest::newRow("all high") << "\u00E4\u00F6" << true;
        QTest::newRow("one control code") << "\x01" << true;
        QTest::newRow("1 printable of 2") << "a\x01" << false; // round(2/1.4) = 1
    }
    void garbled()
    {
        QFETCH(QString, text);
        QFETCH(bool, garbled);
        QCOMPARE(IsGarbledText(text), garbled);
    }

    void firstCharCode()
    {
        // Empty text gives 0; otherwise the result is the full code of the first character, even
        // above Latin-1.
        QCOMPARE(FirstCharCode(u""), 0);
        QCOMPARE(FirstCharCode(u"7x"), int('7'));
        QCOMPARE(FirstCharCode(u"\u20AC"), 0x20AC);
    }

    void fileVersions()
    {
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain.txt"));
        testing::writeBytes(plain, "no version here");
        // A file without version data and a missing file both give the text "Not available".
        QCOMPARE(GetFileVersionString(plain), QStringLiteral("Not available"));
        QCOMPARE(GetFileVersionString(dir.filePath(QStringLiteral("missing"))),
                 QStringLiteral("Not available"));
        // This test program carries the build's version.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(GetFileVersionString(QCoreApplication::applicationFilePath()))
                    .hasMatch());
    }

    void systemLanguageName()
    {
        // LC_ALL decides the locale here: German gives a name containing "Deutsch" and C does not.
        // It is unset afterwards so later slots are not affected.
        qputenv("LC_ALL", "de_DE.UTF-8");
        QVERIFY(GetSystemLanguageName().contains(QStringLiteral("Deutsch")));
        qputenv("LC_ALL", "C");
        QVERIFY(!GetSystemLanguageName().contains(QStringLiteral("Deutsch")));
        qunsetenv("LC_ALL");
    }
};

KTX_TEST_MAIN(TestRecordFields)
} // namespace tst_record_fields

#include "tst_record_fields.moc"
