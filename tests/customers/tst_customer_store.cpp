// The customer file in memory: loading, changing, searching and writing back.
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/record_lookup.h"
#include "platform/errors.h"
#include "test_env.h"

namespace tst_customer_store {

using namespace customers;

class CustomerStoreTest : public QObject {
    Q_OBJECT

    QString file(const QString& name = "clients.csv") const
    {
        // Each test works in a file under the isolated home root, so loading and saving never
        // touch a real customer file.
        return testing::isolatedHome().root() + "/" + name;
    }

private slots:
    void splitLine_data();
    void splitLine();
    void joinTrimsEveryValue();
    void loadShapes_data();
    void loadShapes();
    void replaceKeepsOtherLinesByteForByte_data();
    void replaceKeepsOtherLinesByteForByte();
    void appendRemoveAndOutOfRange();
    void unrepresentableTextTurnsFileIntoUtf8();
    void utf16FileStaysUtf16();
    void unmarkedUtf8StaysUnmarked();
    void editsReadBackAsWritten_data();
    void editsReadBackAsWritten();
    void startThatLooksLikeAMarkGetsAMark();
    void find_data();
    void find();
    void findAfterEdits();
    void failedLoadKeepsStore();
    void garbageAndLongLines();
    void findRecordByNumber_data();
    void findRecordByNumber();
};

void CustomerStoreTest::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected"); // the first values; the rest must be empty

    QTest::newRow("number and date") << "1001;14.03.2024" << QStringList{"1001", "14.03.2024"};
    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("values not trimmed") << " a ; b" << QStringList{" a ", " b"};
    QStringList seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen << QString::number(i);
    // Seventeen values give fifteen fields. The loop below also requires every field past the
    // fifteenth to stay empty, so the surplus is dropped.
    QTest::newRow("17 values show 15") << seventeen.join(';') << seventeen.mid(0, 15);
    // A separator at the end still opens a third, empty value.
    QTest::newRow("trailing separator") << "a;b;" << QStringList{"a", "b", ""};
}

void CustomerStoreTest::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    const CustomerFields f = splitCustomerLine(line);
    // This walks every field slot, not only the expected ones, so a value spilling into a later
    // slot also fails the row.
    for (int k = 0; k < kFieldCount; ++k)
        QCOMPARE(f[k], k < expected.size() ? expected[k] : QString());
}

void CustomerStoreTest::joinTrimsEveryValue()
{
    CustomerFields f;
    f[PosNumber] = "  7\t";
    f[PosName] = QString::fromUtf8(" Müller ");
    f[PosFax] = "\x01x";
    // The expected text has fifteen values, with the name fourth and x last. Empty fields still
    // get their separators, and blanks, the tab and the leading \x01 are all removed.
    QCOMPARE(joinCustomerFields(f), QString::fromUtf8("7;;;Müller;;;;;;;;;;;x"));
}

void CustomerStoreTest::loadShapes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("line1");
    QTest::newRow("header only") << QByteArray("number;date\r\n") << 1 << QString();
    QTest::newRow("empty file") << QByteArray() << 0 << QString();
    QTest::newRow("no final end") << QByteArray("h\r\n1;a") << 2 << "1;a";
    QTest::newRow("inner empty record") << QByteArray("h\r\n\r\n2\r\n") << 3 << "";
    // The mark is read but not shown in the text. Because the file is written back unchanged, it
    // returns on save.
    QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFh\r\n\xC3\xBC\r\n") << 2 << QString::fromUtf8("ü");
    QTest::newRow("utf8 without mark") << QByteArray("h\n1;M\xC3\xBCller\n") << 2 << QString::fromUtf8("1;Müller");
    // \xFC is not valid UTF-8, so the whole file is read as Windows-1252. Then C3 BC becomes two
    // characters and is not read as ü.
    QTest::newRow("cp1252 next to utf8 bytes") << QByteArray("h\r\n\xC3\xBC;\xFC\r\n") << 2 << QString::fromUtf8("Ã¼;ü");
    QTest::newRow("lone LF inside a CR LF file") << QByteArray("h\r\na\nb\r\n") << 2 << "a\nb";
    QTest::newRow("LF file") << QByteArray("h\n1\n2\n") << 3 << "1";
}

void CustomerStoreTest::loadShapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(QString, line1);
    testing::writeBytes(file(), bytes);
    CustomerStore store;
    store.load(file());
    QCOMPARE(store.lineCount(), qsizetype(lines));
    QCOMPARE(store.line(1), line1);
    // Reading past the last line gives an empty string and does not fail.
    QCOMPARE(store.line(99), QString());
    // An unchanged write gives the same bytes back.
    store.save(file());
    // The round trip must give back the same bytes, so no final line end, mark or line-end style
    // is added or lost.
    QCOMPARE(testing::readBytes(file()), bytes);
}

void CustomerStoreTest::replaceKeepsOtherLinesByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("ansi with odd bytes")
        << QByteArray("h\r\n1;M\xfc\x81\x00x\r\n2;b\r\n3;\x9d\r\n", 22)
        << QByteArray("h\r\n1;M\xfc\x81\x00x\r\n2;neu \xe4\r\n3;\x9d\r\n", 26);
    QTest::newRow("utf8 with mark")
        << QByteArray("\xEF\xBB\xBFh\r\n1;\xC3\xA4\r\n2;b\r\n3;c\r\n")
        << QByteArray("\xEF\xBB\xBFh\r\n1;\xC3\xA4\r\n2;neu \xC3\xA4\r\n3;c\r\n");
    QTest::newRow("utf8 without mark")
        << QByteArray("h\r\n1;\xC3\xA4\r\n2;b\r\n3;c\r\n")
        << QByteArray("h\r\n1;\xC3\xA4\r\n2;neu \xC3\xA4\r\n3;c\r\n");
}

void CustomerStoreTest::replaceKeepsOtherLinesByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    testing::writeBytes(file(), before);
    CustomerStore store;
    store.load(file());
    QVERIFY(store.replace(2, QString::fromUtf8("2;neu ä")));
    store.save(file());
    QCOMPARE(testing::readBytes(file()), after);
}

void CustomerStoreTest::appendRemoveAndOutOfRange()
{
    CustomerStore store;
    store.append(headerLine());
    store.append("1;a");
    store.append("2;b");
    // Three lines were appended, but recordCount gives 2 because the header is not a record.
    QCOMPARE(store.recordCount(), qsizetype(2));
    QVERIFY(!store.replace(5, "x"));
    QVERIFY(!store.remove(-1));
    // Out-of-range indexes return false without changing anything, while remove(1) drops "1;a".
    QVERIFY(store.remove(1));
    store.append("3;c");
    store.save(file());
    // Every line, the last included, ends in CR LF, and ASCII text stays single-byte.
    QCOMPARE(testing::readBytes(file()), (headerLine() + "\r\n2;b\r\n3;c\r\n").toLatin1());
}

void CustomerStoreTest::unrepresentableTextTurnsFileIntoUtf8()
{
    testing::writeBytes(file(), "h\r\n1;M\xfcller\r\n");
    CustomerStore store;
    store.load(file());
    // ř does not fit Windows-1252, so saving rewrites the whole file as UTF-8 with a mark. The old
    // ü goes from FC to C3 BC.
    store.append(QString::fromUtf8("2;Dvořák"));
    QCOMPARE(store.line(1), QString::fromUtf8("1;Müller"));
    store.save(file());
    QCOMPARE(testing::readBytes(file()),
             QByteArray("\xEF\xBB\xBFh\r\n1;M\xC3\xBCller\r\n2;Dvo\xC5\x99\xC3\xA1k\r\n"));
    CustomerStore again;
    again.load(file());
    QCOMPARE(again.line(2), QString::fromUtf8("2;Dvořák"));
}

void CustomerStoreTest::utf16FileStaysUtf16()
{
    // The length is given because of the zero bytes: a little-endian UTF-16 file with a mark. The
    // appended ä is stored as E4 00, followed by CR LF.
    const QByteArray bytes("\xFF\xFE" "h\0\r\0\n\0" "1\0\r\0\n\0", 14);
    testing::writeBytes(file(), bytes);
    CustomerStore store;
    store.load(file());
    QCOMPARE(store.line(1), QString("1"));
    store.append(QString::fromUtf8("ä"));
    store.save(file());
    QCOMPARE(testing::readBytes(file()), bytes + QByteArray("\xE4\0\r\0\n\0", 6));
}

void CustomerStoreTest::unmarkedUtf8StaysUnmarked()
{
    // As a Linux editor saves it: UTF-8, LF, no mark.
    testing::writeBytes(file(), "h\n1;M\xC3\xBCller\n2;Schulz\n");
    CustomerStore store;
    store.load(file());
    // A file without a mark and with LF endings keeps both on save, even after a character outside
    // Windows-1252 is appended.
    QCOMPARE(int(store.format().encoding), int(platform::TextEncoding::Utf8Unmarked));
    QCOMPARE(store.find(QString::fromUtf8("Müll"), 1), qsizetype(1));
    store.append(QString::fromUtf8("3;Dvořák"));
    store.save(file());
    QCOMPARE(testing::readBytes(file()), QByteArray("h\n1;M\xC3\xBCller\n2;Schulz\n3;Dvo\xC5\x99\xC3\xA1k\n"));
    CustomerStore again;
    again.load(file());
    QCOMPARE(again.lines(), store.lines());
}

void CustomerStoreTest::editsReadBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: a new file
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file")
        << QByteArray() << QByteArray("\xEF\xBB\xBFh\r\n1;\xC3\x83\xC2\xBC\r\n");
    QTest::newRow("ASCII file")
        << QByteArray("h\r\n0;x\r\n") << QByteArray("\xEF\xBB\xBFh\r\n0;x\r\n1;\xC3\x83\xC2\xBC\r\n");
    // Another line is no UTF-8, so the file still reads as Windows-1252.
    QTest::newRow("cp1252 file") << QByteArray("h\r\n0;\xFC\r\n") << QByteArray("h\r\n0;\xFC\r\n1;\xC3\xBC\r\n");
    // The unended last line of an LF file ends with CR: with a line after it,
    // only CR LF keeps the lines apart.
    QTest::newRow("LF file, last line ending with CR")
        << QByteArray("h\n0;\xFC\r") << QByteArray("h\r\n0;\xFC\r\r\n1;\xC3\xBC");
}

void CustomerStoreTest::editsReadBackAsWritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    CustomerStore store;
    if (before.isEmpty()) {
        store.clear();
        store.append("h");
    } else {
        testing::writeBytes(file(), before);
        store.load(file());
    }
    // "Ã¼" is C3 BC in Windows-1252, which is "ü" in UTF-8.
    store.append(QString::fromUtf8("1;Ã¼"));
    store.save(file());
    QCOMPARE(testing::readBytes(file()), after);
    CustomerStore again;
    again.load(file());
    QCOMPARE(again.lines(), store.lines());
}

void CustomerStoreTest::startThatLooksLikeAMarkGetsAMark()
{
    // A first line starting with "ÿþ" is FF FE in Windows-1252: a UTF-16 mark.
    CustomerStore store;
    store.append(QString::fromUtf8("ÿþh;ü"));
    store.append("1;x");
    store.save(file());
    // ÿ, þ and ü all fit Windows-1252, yet a mark is written. Without it, the file would begin
    // with FF FE and reload as UTF-16.
    QCOMPARE(testing::readBytes(file()), QByteArray("\xEF\xBB\xBF\xC3\xBF\xC3\xBEh;\xC3\xBC\r\n1;x\r\n"));
    CustomerStore again;
    again.load(file());
    QCOMPARE(again.lines(), store.lines());
}

void CustomerStoreTest::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found");
    QTest::newRow("first hit") << "Meier" << 1 << 2;
    QTest::newRow("continues after current") << "Meier" << 3 << 4;
    QTest::newRow("exact case") << "meier" << 1 << -1;
    QTest::newRow("across field border") << "Anna;Be" << 1 << 3;
    QTest::newRow("umlaut") << QString::fromUtf8("Müll") << 1 << 5;
    QTest::newRow("no wrap") << "Meier" << 5 << -1;
    QTest::newRow("not in code page") << QString::fromUtf8("ř") << 1 << -1;
    QTest::newRow("header is searched from 0 only") << "number" << 1 << -1;
}

void CustomerStoreTest::find()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, found);
    testing::writeBytes(file(), "number;date\r\n1;Schulz\r\n2;Meier\r\n3;Anna;Berlin\r\n4;Meier\r\n5;M\xfcller\r\n");
    CustomerStore store;
    store.load(file());
    QCOMPARE(store.find(text, from), qsizetype(found));
}

void CustomerStoreTest::findAfterEdits()
{
    testing::writeBytes(file(), "h\r\n1;a\r\n2;b\r\n3;c\r\n4;d\r\n");
    CustomerStore store;
    store.load(file());
    store.replace(2, "2;target");
    store.remove(1);
    store.append("5;target");
    QCOMPARE(store.find("target", 1), qsizetype(1));
    QCOMPARE(store.find("target", 2), qsizetype(4));
    QCOMPARE(store.find("4;d", 1), qsizetype(3));
}

void CustomerStoreTest::failedLoadKeepsStore()
{
    CustomerStore store;
    store.append("h");
    store.append("1");
    // A failed load throws and leaves the two lines already in the store.
    QVERIFY_THROWS_EXCEPTION(platform::FileError, store.load(file("missing.csv")));
    QCOMPARE(store.lineCount(), qsizetype(2));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, store.save(file("no/such/folder.csv")));
}

void CustomerStoreTest::garbageAndLongLines()
{
    // One line of 3 MiB, then 70000 bytes from a fixed formula with no final line end. The test
    // requires loading, splitting, searching and saving to cope, with byte-identical output.
    QByteArray bytes = "h\r\n" + QByteArray(3 * 1024 * 1024, 'x') + "\r\n";
    for (int i = 0; i < 70000; ++i)
        bytes += char((i * 131) % 256);
    testing::writeBytes(file(), bytes);
    CustomerStore store;
    store.load(file());
    QCOMPARE(store.line(1).size(), qsizetype(3 * 1024 * 1024));
    // Only that the split returns matters here, so the fields go unused.
    const CustomerFields f = splitCustomerLine(store.line(store.lineCount() - 1));
    Q_UNUSED(f);
    QCOMPARE(store.find("never there", 0), qsizetype(-1));
    store.save(file());
    QCOMPARE(testing::readBytes(file()), bytes);
}

void CustomerStoreTest::findRecordByNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<int>("expected");
    QTest::newRow("the number field, not a 1 elsewhere") << "1" << -1 << 3;
    QTest::newRow("trimmed on both sides") << " 7 " << -1 << 2;
    QTest::newRow("shared: the preferred line") << "7" << 4 << 4;
    QTest::newRow("shared: a preferred line of another number") << "7" << 3 << 2;
    QTest::newRow("preferred out of range") << "7" << 99 << 2;
    QTest::newRow("header is no record") << "number" << 0 << -1;
    QTest::newRow("missing") << "8" << -1 << -1;
    // A number that cannot be held in the Windows-1252 file matches nothing.
    QTest::newRow("not holdable in the file") << QString::fromUtf8("→") << -1 << -1;
    QTest::newRow("umlaut") << QString::fromUtf8("Ü1") << -1 << 5;
}

void CustomerStoreTest::findRecordByNumber()
{
    QFETCH(QString, number);
    QFETCH(int, preferred);
    QFETCH(int, expected);
    testing::writeBytes(file(), "number;date\r\n"
                                "5;01.01.2021;;;;;;;;;;;0171 1\r\n"
                                " 7 ;02.02.2020\r\n"
                                "1;03.03.2020\r\n"
                                "7;04.04.2020\r\n"
                                "\xDC" "1;05.05.2020\r\n");
    CustomerStore store;
    store.load(file());
    QCOMPARE(customers::findRecordByNumber(store, number, preferred), qsizetype(expected));
}

KTX_TEST_MAIN(CustomerStoreTest)
} // namespace tst_customer_store

#include "tst_customer_store.moc"
