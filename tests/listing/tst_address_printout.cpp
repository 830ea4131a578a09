// Address printing without a window: the address blocks' lines, the range
// rules, where the blocks go on the sheet, the run over a file, and the range
// stored in lastprint.dat.
#include "common/app_config.h"
#include "customers/customer_store.h"
#include "listing/address_blocks.h"
#include "listing/address_printout.h"
#include "listing/last_print_file.h"
#include "platform/errors.h"
#include "recording_canvas.h"
#include "test_env.h"

#include <QTemporaryDir>

namespace tst_address_printout {

using listing::AddressLayout;
using listing::RecordRange;
using platform::PageMetrics;
using testing::DrawnOp;
using testing::RecordingTarget;

} // namespace tst_address_printout
// Qt requires Q_DECLARE_METATYPE outside any namespace, so the test namespace is closed around it;
// the declarations let QTest data columns and QFETCH carry these two types.
Q_DECLARE_METATYPE(listing::AddressLayout)
Q_DECLARE_METATYPE(listing::RecordRange)
namespace tst_address_printout {

namespace {

// 300 dpi, where the sheet's positions are whole pixels; the block font's
// made-up line height is 200.
const PageMetrics kPage{2400, 3300, 50, 50, 300, 300};
constexpr int kLineH = 200;
// Pixel positions at 300 dpi that match the millimetre values checked in
// sheetPositionsAtEveryResolution: 32.3427 mm * 300 / 25.4 = 382 for the left column, 129.3707 mm
// gives 1528 for the right column, 31.3267 mm gives 370 for the first row's top, and a row pitch
// of 42.3333 mm gives 500.
constexpr int kLeft = 382, kRight = 1528, kTop = 370, kPitch = 500;

// Number, name and house number all carry n, and the company field stays empty, so each block has
// three lines and its name line reads "Herr Vor Name<n>", which placedRecords parses back into n.
QString record(int n)
{
    // number;date;title;name;first name;company;mail;street;no;country;zip;city
    return QStringLiteral("%1;1.1.2024;Herr;Name%1;Vor;;;Weg;%1;D;10115;Berlin").arg(n);
}

// A customer file of a header and n records, loaded into a store.
struct CustomerFile {
    // The temporary folder is a member, so the written file lives as long as the loaded store;
    // records are CRLF-terminated after a single header line, and records == 0 leaves a
    // header-only file.
    explicit CustomerFile(int records)
    {
        QByteArray bytes = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";
        for (int n = 1; n <= records; ++n)
            bytes += record(n).toLatin1() + "\r\n";
        const QString path = dir.filePath("clients.csv");
        testing::writeBytes(path, bytes);
        store.load(path);
    }
    QTemporaryDir dir;
    customers::CustomerStore store;
};

// Where each record's name line was drawn: record number -> (page, x, y).
struct Placed {
    // page is one-based; x and y are the drawn position of the record's name line.
    int page, x, y;
    bool operator==(const Placed&) const = default;
};

// Walks every recorded page and keeps only the name lines made by record(); mid(13) drops the
// 13-character prefix "Herr Vor Name", so "Herr Vor Name12" maps to 12 on page p + 1. If a record
// were drawn twice, insert would keep only the last place.
QMap<int, Placed> placedRecords(const RecordingTarget& target)
{
    QMap<int, Placed> out;
    for (int p = 0; p < target.canvas.pages.size(); ++p)
        for (const DrawnOp& op : target.canvas.pages[p])
            if (op.text.startsWith("Herr Vor Name"))
                out.insert(op.text.mid(13).toInt(), Placed{p + 1, op.x, op.y});
    return out;
}

// Test observer that records what a run reports and answers false from rowPrinted once it has seen
// m_rows positions; the progressAndStop test relies on a false answer ending the run early.
class StopAfter final : public listing::AddressPrintObserver {
public:
    explicit StopAfter(int rows)
        : m_rows(rows)
    {
    }
    void runStarted(qsizetype maximum) override { this->maximum = maximum; }
    bool rowPrinted(qsizetype position) override
    {
        positions.append(position);
        // With m_rows = 2, the first call returns 1 < 2 (go on) and the second returns 2 < 2
        // (stop).
        return positions.size() < m_rows;
    }
    // Stays -1 unless runStarted was called.
    qsizetype maximum = -1;
    QList<qsizetype> positions;

private:
    int m_rows;
};

} // namespace

// By QTest convention, each slot ending in _data fills a table, and the slot of the same name
// without the suffix runs once per row of that table, reading the row back with QFETCH.
class AddressPrintoutTest : public QObject {
    Q_OBJECT

private slots:
    void blockLines_data();
    void blockLines();
    void rangeCheckBeforeARun_data();
    void rangeCheckBeforeARun();
    void rangeOfARun_data();
    void rangeOfARun();
    void sheetPositionsAtEveryResolution_data();
    void sheetPositionsAtEveryResolution();
    void thirteenRecordsOnTwoPages();
    void rangesOfTwentyRecords_data();
    void rangesOfTwentyRecords();
    void progressAndStop();
    void headerOnlyPrintsOneEmptyPage();
    void lastPrintRange();
    void lastPrintFileNotOurs_data();
    void lastPrintFileNotOurs();
    void calibrationSetting_data();
    void calibrationSetting();
};

void AddressPrintoutTest::blockLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<AddressLayout>("layout");
    QTest::addColumn<QStringList>("block");
    const QString full = "7;1.1.2024;Herr;Meier;Hans;Meier GmbH;m@x.de;Hauptstr.;5a;D;10115;Berlin";
    const QString noCompany = "7;1.1.2024;Frau;Schulz;Eva;;;Weg;1;A;1010;Wien";
    // German order: company line only when the field is set, then title, first name and name, then
    // street and number, then country and ZIP joined by a hyphen, then the city.
    QTest::newRow("German, company") << full << AddressLayout::German
                                     << QStringList{"Meier GmbH", "Herr Hans Meier", "Hauptstr. 5a", "D-10115 Berlin"};
    QTest::newRow("German, no company") << noCompany << AddressLayout::German
                                        << QStringList{"Frau Eva Schulz", "Weg 1", "A-1010 Wien"};
    QTest::newRow("German, no country") << "1;;Herr;Kurz;Max;;;Weg;1;;12345;Berlin" << AddressLayout::German
                                        << QStringList{"Herr Max Kurz", "Weg 1", "-12345 Berlin"};
    // An empty line still yields three lines: the name and street lines collapse to empty strings,
    // which shows they are trimmed at the ends, while the country-ZIP line keeps its hyphen.
    QTest::newRow("German, empty record") << "" << AddressLayout::German << QStringList{"", "", "-"};
    QTest::newRow("German, short line") << "1;2;Herr;Lang" << AddressLayout::German
                                        << QStringList{"Herr  Lang", "", "-"};
    QTest::newRow("no first name: two blanks") << "1;;Herr;Kurz;;;;Weg;1;D;1;Ort" << AddressLayout::German
                                               << QStringList{"Herr  Kurz", "Weg 1", "D-1 Ort"};
    // Every field is trimmed before use, so padded input gives the same block as unpadded input.
    QTest::newRow("blanks around fields") << " 1 ; ; Herr ; Kurz ; Max ;  ; ; Weg ; 1 ; D ; 1 ; Ort "
                                          << AddressLayout::German
                                          << QStringList{"Herr Max Kurz", "Weg 1", "D-1 Ort"};
    // UK order puts the name before the company, the number before the street, and then city, ZIP
    // and country on separate lines.
    QTest::newRow("UK, company") << full << AddressLayout::UK
                                 << QStringList{"Herr Hans Meier", "Meier GmbH", "5a Hauptstr.", "Berlin", "10115", "D"};
    QTest::newRow("UK, no company") << noCompany << AddressLayout::UK
                                    << QStringList{"Frau Eva Schulz", "1 Weg", "Wien", "1010", "A"};
    QTest::newRow("US") << "1;;Mr.;Smith;John;;;Main St;12;usa;02134;Boston" << AddressLayout::US
                        << QStringList{"Mr. John Smith", "12 Main St", "Boston, 02134", "USA"};
    // The US line is "city, ZIP", so an empty ZIP leaves a trailing comma.
    QTest::newRow("US without ZIP: ends with a comma") << "1;;Mr.;Smith;John;;;Main St;12;usa;;Boston"
                                                      << AddressLayout::US
                                                      << QStringList{"Mr. John Smith", "12 Main St", "Boston,", "USA"};
    // The country is upper-cased even outside ASCII, here "österreich" to "ÖSTERREICH".
    QTest::newRow("country in capitals, umlauts too") << "1;;Herr;Huber;Sepp;;;Gasse;3;österreich;1010;Wien"
                                                     << AddressLayout::UK
                                                     << QStringList{"Herr Sepp Huber", "3 Gasse", "Wien", "1010", "ÖSTERREICH"};
}

void AddressPrintoutTest::blockLines()
{
    QFETCH(QString, line);
    QFETCH(AddressLayout, layout);
    QFETCH(QStringList, block);
    QCOMPARE(listing::addressBlockLines(line, layout), block);
}

void AddressPrintoutTest::rangeCheckBeforeARun_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("valid");
    // Valid exactly when from <= to after the counting in the row names: a blank field counts 0,
    // while 0 and non-numbers count 1, so "2" to "" is 2 > 0 and invalid, and both blank is 0 <= 0
    // and valid.
    QTest::newRow("3 to 4") << "3" << "4" << true;
    QTest::newRow("3 to 3") << "3" << "3" << true;
    QTest::newRow("4 to 3") << "4" << "3" << false;
    QTest::newRow("both blank") << "" << "" << true;
    QTest::newRow("to blank counts 0") << "2" << "" << false;
    QTest::newRow("to 0 counts 1") << "1" << "0" << true;
    QTest::newRow("to abc counts 1") << "2" << "abc" << false;
    QTest::newRow("from abc counts 1") << "abc" << "1" << true;
    QTest::newRow("blanks around") << " 5 " << " 7 " << true;
}

void AddressPrintoutTest::rangeCheckBeforeARun()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, valid);
    QCOMPARE(listing::isPrintRangeValid(from, to), valid);
}

void AddressPrintoutTest::rangeOfARun_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<RecordRange>("range");
    // A file of 20 records.
    QTest::newRow("all") << true << "5" << "2" << RecordRange{1, 20};
    QTest::newRow("3 to 4") << false << "3" << "4" << RecordRange{3, 4};
    // An end past the last record is clipped to 20.
    QTest::newRow("5 to 99: up to the last") << false << "5" << "99" << RecordRange{5, 20};
    // Unlike the validity check, here a blank field counts 1.
    QTest::newRow("blank and abc count 1") << false << "" << "abc" << RecordRange{1, 1};
    QTest::newRow("0 counts 1") << false << "0" << "0" << RecordRange{1, 1};
    QTest::newRow("to below from: from alone") << false << "7" << "3" << RecordRange{7, 7};
    // A start beyond the file is kept as it is, giving from > to, a range that prints nothing.
    QTest::newRow("beyond the last: nothing") << false << "25" << "30" << RecordRange{25, 20};
}

void AddressPrintoutTest::rangeOfARun()
{
    QFETCH(bool, all);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(RecordRange, range);
    QCOMPARE(listing::resolvePrintRange(all, from, to, 20), range);
}

void AddressPrintoutTest::sheetPositionsAtEveryResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPointF>("offsetMm");
    QTest::newRow("300 dpi") << 300 << QPointF();
    QTest::newRow("600 dpi") << 600 << QPointF();
    QTest::newRow("1200 dpi") << 1200 << QPointF();
    QTest::newRow("72 dpi") << 72 << QPointF();
    QTest::newRow("360 dpi") << 360 << QPointF();
    QTest::newRow("1200 dpi, calibrated") << 1200 << QPointF(1.5, -2);
}

void AddressPrintoutTest::sheetPositionsAtEveryResolution()
{
    QFETCH(int, dpi);
    QFETCH(QPointF, offsetMm);
    // The same place on the sheet at every resolution (within half a pixel),
    // also on a page whose height falls in none of the usual classes.
    const auto sheet = listing::AddressSheet::compute({9000, 13699, 0, 0, dpi, dpi}, offsetMm, 10);
    const auto mm = [&](int pixels) { return pixels * 25.4 / dpi; };
    // Half a pixel in millimetres, e.g. 25.4 / 300 / 2 ≈ 0.0423 mm at 300 dpi; the 1e-9 absorbs
    // floating-point error exactly at the boundary.
    const double tolerance = 25.4 / dpi / 2 + 1e-9;
    QVERIFY(qAbs(mm(sheet.leftX) - (32.3427 + offsetMm.x())) <= tolerance);
    QVERIFY(qAbs(mm(sheet.rightX) - (129.3707 + offsetMm.x())) <= tolerance);
    // Six rows per sheet, each 42.3333 mm below the one above, shifted by the calibration offset.
    for (int row = 0; row < 6; ++row)
        QVERIFY(qAbs(mm(sheet.rowTop(row)) - (31.3267 + row * 42.3333 + offsetMm.y())) <= tolerance);
    QCOMPARE(sheet.lineY(2, 3), sheet.rowTop(2) + 30);
}

// Two columns of six rows make 12 blocks per page, so the 13th record opens page 2.
void AddressPrintoutTest::thirteenRecordsOnTwoPages()
{
    CustomerFile file(13);
    RecordingTarget target(kPage);
    const auto result = listing::printAddressBlocks(target, {&file.store, {1, 13}, AddressLayout::German, {}});
    // Every run is expected to open one job, titled "Adressen" and printed in portrait, and to end
    // it once.
    QCOMPARE(target.title, QString("Adressen"));
    QCOMPARE(target.orientation, platform::PageOrientation::Portrait);
    QCOMPARE(target.begun, 1);
    QCOMPARE(target.ended, 1);
    QCOMPARE(result.blocks, 13);
    QCOMPARE(result.pages, 2);
    QVERIFY(!result.stopped);

    QMap<int, Placed> expected;
    for (int n = 1; n <= 12; ++n)
        expected.insert(n, Placed{1, n % 2 ? kLeft : kRight, kTop + (n - 1) / 2 * kPitch + kLineH});
    expected.insert(13, Placed{2, kLeft, kTop + kLineH});
    QCOMPARE(placedRecords(target), expected);
    // Every line of a block one pitch below the last, in 10-point Times.
    const QList<DrawnOp>& page2 = target.canvas.pages[1];
    // Record 13 has no company, so page 2 holds exactly its name, street and country-ZIP lines, at
    // y = 570, 770 and 970.
    QCOMPARE(page2.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(page2[k].y, kTop + (k + 1) * kLineH);
        QCOMPARE(page2[k].kind, DrawnOp::Text);
        QCOMPARE(page2[k].font, listing::addressFont());
    }
    QCOMPARE(page2[2].text, QString("D-10115 Berlin"));
}

void AddressPrintoutTest::rangesOfTwentyRecords_data()
{
    QTest::addColumn<RecordRange>("range");
    QTest::addColumn<QList<int>>("leftRecords");
    QTest::addColumn<QList<int>>("rightRecords");
    // Columns follow the position inside the range, not the record number: in 3 to 4, record 3 is
    // first and goes left.
    QTest::newRow("3 to 4") << RecordRange{3, 4} << QList<int>{3} << QList<int>{4};
    QTest::newRow("3 to 3") << RecordRange{3, 3} << QList<int>{3} << QList<int>{};
    QTest::newRow("5 to 20") << RecordRange{5, 20} << QList<int>{5, 7, 9, 11, 13, 15, 17, 19}
                             << QList<int>{6, 8, 10, 12, 14, 16, 18, 20};
}

void AddressPrintoutTest::rangesOfTwentyRecords()
{
    QFETCH(RecordRange, range);
    QFETCH(QList<int>, leftRecords);
    QFETCH(QList<int>, rightRecords);
    CustomerFile file(20);
    RecordingTarget target(kPage);
    listing::printAddressBlocks(target, {&file.store, range, AddressLayout::German, {}});
    const QMap<int, Placed> placed = placedRecords(target);
    QCOMPARE(placed.size(), leftRecords.size() + rightRecords.size());
    for (int i = 0; i < leftRecords.size(); ++i) {
        // Index i in the left list is the i-th row overall, so its page is i / 6 + 1 and its row
        // on that page is i % 6.
        const int row = i % 6;
        QCOMPARE(placed.value(leftRecords[i]), (Placed{i / 6 + 1, kLeft, kTop + row * kPitch + kLineH}));
        if (i < rightRecords.size())
            QCOMPARE(placed.value(rightRecords[i]), (Placed{i / 6 + 1, kRight, kTop + row * kPitch + kLineH}));
    }
    // One page per six rows, rounded up: 5 to 20 gives 8 rows and (8 + 5) / 6 = 2 pages.
    QCOMPARE(target.canvas.pages.size(), (leftRecords.size() + 5) / 6);
}

void AddressPrintoutTest::progressAndStop()
{
    CustomerFile file(9);
    StopAfter host(100);
    RecordingTarget whole(kPage);
    // Range 2 to 9 holds 8 records, so the maximum is 8, and a position is reported after each row
    // of two blocks: 2, 4, 6, 8.
    listing::printAddressBlocks(whole, {&file.store, {2, 9}, AddressLayout::German, {}}, &host);
    QCOMPARE(host.maximum, 8);
    QCOMPARE(host.positions, (QList<qsizetype>{2, 4, 6, 8}));

    // Stopped after the second row: the job still ends, with four blocks.
    StopAfter stopper(2);
    RecordingTarget stopped(kPage);
    // The observer says stop after the second row, so two rows (four blocks) are printed, and the
    // job is still ended once.
    const auto result = listing::printAddressBlocks(stopped, {&file.store, {1, 9}, AddressLayout::German, {}}, &stopper);
    QVERIFY(result.stopped);
    QCOMPARE(result.blocks, 4);
    QCOMPARE(stopped.ended, 1);
    QCOMPARE(placedRecords(stopped).keys(), (QList<int>{1, 2, 3, 4}));
    // An odd range's last position is capped at the maximum.
    StopAfter odd(100);
    RecordingTarget three(kPage);
    listing::printAddressBlocks(three, {&file.store, {1, 3}, AddressLayout::German, {}}, &odd);
    // Range 1 to 3 reports 2 after the first row and then 3, not 4, for the half-filled last row.
    QCOMPARE(odd.positions, (QList<qsizetype>{2, 3}));
}

void AddressPrintoutTest::headerOnlyPrintsOneEmptyPage()
{
    CustomerFile file(0);
    RecordingTarget target(kPage);
    // The header line is not a record, so lineCount() - 1 gives 0 here, and "all" resolves to the
    // empty range 1 to 0.
    const auto result = listing::printAddressBlocks(
        target, {&file.store, listing::resolvePrintRange(true, {}, {}, file.store.lineCount() - 1),
                 AddressLayout::German, {}});
    QCOMPARE(result.blocks, 0);
    QCOMPARE(target.begun, 1);
    QCOMPARE(target.ended, 1);
    // Even with nothing to print, the job produces exactly one page, and that page is empty.
    QCOMPARE(target.canvas.pages.size(), 1);
    QVERIFY(target.canvas.pages[0].isEmpty());
}

void AddressPrintoutTest::lastPrintRange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lastprint.dat");
    QVERIFY(!listing::loadLastPrintRange(path)); // missing: nothing to load

    // The fields are trimmed before they are written, so " 3 " is stored as "3", one
    // CRLF-terminated line per field.
    QVERIFY(listing::storeLastPrintRange(path, " 3 ", "17"));
    QCOMPARE(testing::readBytes(path), QByteArray("3\r\n17\r\n"));
    QCOMPARE(listing::loadLastPrintRange(path), (std::pair<QString, QString>{"3", "17"}));

    // One field blank: nothing is written, the stored range stays.
    QVERIFY(!listing::storeLastPrintRange(path, "5", "  "));
    QVERIFY(!listing::storeLastPrintRange(path, "", "9"));
    QCOMPARE(listing::loadLastPrintRange(path), (std::pair<QString, QString>{"3", "17"}));

    // A folder that takes no file: the write fails loudly.
    QVERIFY_THROWS_EXCEPTION(platform::FileError,
                             listing::storeLastPrintRange(dir.filePath("missing/lastprint.dat"), "1", "2"));
}

void AddressPrintoutTest::lastPrintFileNotOurs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row writes a file that loadLastPrintRange must reject: a single line, no bytes, a
    // non-number, binary bytes, a negative value, or ten digits.
    QTest::newRow("one line") << QByteArray("5\r\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("letters") << QByteArray("abc\r\n7\r\n");
    QTest::newRow("binary") << QByteArray("\x01\x02\xff\xfe\x00zz", 7);
    QTest::newRow("negative") << QByteArray("-3\r\n4\r\n");
    QTest::newRow("too many digits") << QByteArray("1234567890\r\n2\r\n");
}

void AddressPrintoutTest::lastPrintFileNotOurs()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("lastprint.dat");
    testing::writeBytes(path, bytes);
    QVERIFY(!listing::loadLastPrintRange(path));
}

void AddressPrintoutTest::calibrationSetting_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QPointF>("offset");
    // Offsets come from OffsetX and OffsetY in the [Print] group; if neither is present, the
    // offset is (0, 0).
    QTest::newRow("none") << QByteArray() << QPointF(0, 0);
    QTest::newRow("decimals") << QByteArray("OffsetX=1.5\nOffsetY=-2.25\n") << QPointF(1.5, -2.25);
    // A decimal comma is accepted, with or without surrounding quotes.
    QTest::newRow("decimal comma") << QByteArray("OffsetX=1,5\nOffsetY=\"-0,5\"\n") << QPointF(1.5, -0.5);
    // A value that does not parse as a number, including "nan", falls back to 0.
    QTest::newRow("not numbers") << QByteArray("OffsetX=abc\nOffsetY=nan\n") << QPointF(0, 0);
    // Each axis is checked on its own: X = 1000 is dropped to 0, while Y = -100 is kept.
    QTest::newRow("off the sheet") << QByteArray("OffsetX=1000\nOffsetY=-100\n") << QPointF(0, -100);
}

void AddressPrintoutTest::calibrationSetting()
{
    QFETCH(QByteArray, lines);
    QFETCH(QPointF, offset);
    QTemporaryDir dir;
    const QString path = dir.filePath("ktxclient.conf");
    testing::writeBytes(path, "[Print]\n" + lines);
    // The config path is taken from the KTXCLIENT_CONFIG environment variable; it is unset before
    // the comparison because a failing QCOMPARE returns early and would otherwise leave the
    // variable set for later tests.
    qputenv("KTXCLIENT_CONFIG", path.toLocal8Bit());
    const QPointF read = common::config::printOffsetMm();
    qunsetenv("KTXCLIENT_CONFIG");
    QCOMPARE(read, offset);
}

KTX_TEST_MAIN(AddressPrintoutTest)
} // namespace tst_address_printout

#include "tst_address_printout.moc"
