// Customer product files and the catalogue: naming, the guard against numbers
// that would leave the data folder, reading, writing and deleting.
#include "customers/product_files.h"
#include "platform/errors.h"
#include "test_env.h"

#include <QDir>
#include <QDirIterator>

namespace tst_product_files {

using namespace customers;

class ProductFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // The data folder sits one level below the root, so a path escaping it still lands under the
    // root and shows up in allFiles.
    QString data() const { return m_root.path() + "/data/"; }

    // Every file below the root, so a test sees what a command wrote anywhere.
    QStringList allFiles() const
    {
        QStringList out;
        // Hidden and system files are listed too, and each path is cut to its part below the root,
        // so lists from before and after can be compared.
        QDirIterator it(m_root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(m_root.path().size());
        out.sort();
        return out;
    }

private slots:
    void init();
    void naming_data();
    void naming();
    void unsafeNumbersTouchNothing_data();
    void unsafeNumbersTouchNothing();
    void writeReadDelete();
    void listLines_data();
    void listLines();
    void accepts_data();
    void accepts();
    void catalogue();
    void filesFromLinuxEditorsStayUtf8();
    void garbageAndLongLines();
};

void ProductFilesTest::init()
{
    // Each test starts from an empty root with a fresh data folder, so files from one test never
    // reach the next.
    QDir(m_root.path()).removeRecursively();
    QDir().mkpath(data());
}

void ProductFilesTest::naming_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name"); // empty: refused
    QTest::newRow("plain") << "1001" << "1001product.dat";
    QTest::newRow("trimmed") << " 1001\t" << "1001product.dat";
    // A number that is blank after trimming still gives a name: every such number shares
    // "product.dat".
    QTest::newRow("empty shares one file") << "  " << "product.dat";
    QTest::newRow("colon and blanks are fine here") << "K: 1" << "K: 1product.dat";
    QTest::newRow("dots inside") << "1.2" << "1.2product.dat";
    // Only "." and ".." on their own are refused, so three dots are an ordinary name.
    QTest::newRow("three dots") << "..." << "...product.dat";
    QTest::newRow("slash") << "../evil" << "";
    QTest::newRow("absolute") << "/tmp/x" << "";
    QTest::newRow("backslash") << "a\\b" << "";
    QTest::newRow("NUL inside") << QString("clients.csv") + QChar(0) + "x" << "";
    // A zero character inside the number refuses it. A trailing one goes with the trimming,
    // leaving "7".
    QTest::newRow("NUL at the end is trimmed away") << QString("7") + QChar(0) << "7product.dat";
    QTest::newRow("dot") << "." << "";
    QTest::newRow("dot dot") << " .. " << "";
}

void ProductFilesTest::naming()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    const auto path = productFilePath(data(), number);
    if (name.isEmpty())
        QVERIFY(!path);
    else
        QCOMPARE(*path, data() + name);
}

void ProductFilesTest::unsafeNumbersTouchNothing_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("parent") << "../outside";
    QTest::newRow("sub folder") << "sub/x";
    QTest::newRow("NUL cuts the name") << QString("clients.csv") + QChar(0) + "x";
    QTest::newRow("dot dot") << "..";
}

void ProductFilesTest::unsafeNumbersTouchNothing()
{
    QFETCH(QString, number);
    // Files an unsafe name could reach: outside the folder, a sub folder, the customer file.
    testing::writeBytes(m_root.path() + "/outsideproduct.dat", "secret\r\n");
    testing::writeBytes(data() + "sub/xproduct.dat", "sub\r\n");
    testing::writeBytes(data() + "clients.csv", "h\r\n");
    const QStringList before = allFiles();

    QVERIFY(!readProductFile(data(), number));
    // An unsafe number makes reading give nothing and writing throw, while deleting silently does
    // nothing. The file list and contents below must be unchanged.
    QVERIFY_THROWS_EXCEPTION(platform::FileError, writeProductFile(data(), number, "A-1\nA-2"));
    deleteProductFile(data(), number);

    QCOMPARE(allFiles(), before);
    QCOMPARE(testing::readBytes(m_root.path() + "/outsideproduct.dat"), QByteArray("secret\r\n"));
    QCOMPARE(testing::readBytes(data() + "clients.csv"), QByteArray("h\r\n"));
}

void ProductFilesTest::writeReadDelete()
{
    QVERIFY(!readProductFile(data(), "7"));
    writeProductFile(data(), " 7 ", QString::fromUtf8("A-1 Größe\nA-2\n"));
    // The number is trimmed to 7, each line gets CR LF, and text Windows-1252 can hold is written
    // in it with no mark. The final break adds no empty line.
    QCOMPARE(testing::readBytes(data() + "7product.dat"), QByteArray("A-1 Gr\xf6\xdf" "e\r\nA-2\r\n"));
    QCOMPARE(*readProductFile(data(), "7"), QStringList({QString::fromUtf8("A-1 Größe"), "A-2"}));

    // A product Windows-1252 cannot hold turns the file into UTF-8 with a mark.
    writeProductFile(data(), "7", QString::fromUtf8("Dvořák"));
    QCOMPARE(testing::readBytes(data() + "7product.dat"), QByteArray("\xEF\xBB\xBF" "Dvo\xC5\x99\xC3\xA1k\r\n"));
    QCOMPARE(*readProductFile(data(), "7"), QStringList{QString::fromUtf8("Dvořák")});

    deleteProductFile(data(), "7");
    QVERIFY(!QFile::exists(data() + "7product.dat"));
    // Deleting a file that is not there neither throws nor creates anything.
    deleteProductFile(data(), "7"); // nothing there: nothing happens
}

void ProductFilesTest::listLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one") << "a" << QStringList{"a"};
    // A break at the end ends the last line and does not start an empty one; an empty line inside
    // the text is kept.
    QTest::newRow("final break makes no line") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("inner empty line kept") << "a\n\nb" << QStringList{"a", "", "b"};
}

void ProductFilesTest::listLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(productListLines(text), lines);
}

void ProductFilesTest::accepts_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("new item") << "A-100 Lampe" << "A-200 Tisch" << true;
    QTest::newRow("already there") << "A-100 Lampe\nA-200 Tisch" << "A-200 Tisch" << false;
    // Only a whole-line match refuses an item, so a prefix of a longer line is accepted.
    QTest::newRow("part of a longer line") << "A-1000 Stuhl" << "A-100" << false;
    // Matching is case-sensitive, so "a-100" does not block "A-100".
    QTest::newRow("exact case") << "a-100" << "A-100" << true;
    QTest::newRow("empty item") << "x" << "" << false;
    QTest::newRow("empty list") << "" << "A-1" << true;
}

void ProductFilesTest::accepts()
{
    QFETCH(QString, list);
    QFETCH(QString, item);
    QFETCH(bool, accepted);
    QCOMPARE(productListAccepts(list, item), accepted);
}

void ProductFilesTest::catalogue()
{
    // A missing catalogue gives an empty list, not an error.
    QCOMPARE(readProductCatalogue(data() + "config.dat"), QStringList{});
    testing::writeBytes(data() + "config.dat", "A-1 Lampe\r\n\r\n  A-2  \r\n");
    // Catalogue lines are not trimmed, and empty lines are kept.
    QCOMPARE(readProductCatalogue(data() + "config.dat"), QStringList({"A-1 Lampe", "", "  A-2  "}));
    QDir().mkpath(data() + "folder.dat");
    // A folder under the catalogue name also reads as an empty list.
    QCOMPARE(readProductCatalogue(data() + "folder.dat"), QStringList{}); // no file there
}

void ProductFilesTest::filesFromLinuxEditorsStayUtf8()
{
    // UTF-8 without a mark, as Linux editors save.
    testing::writeBytes(data() + "config.dat", "A-1 Gr\xC3\xB6\xC3\x9F" "e\nA-2\n");
    QCOMPARE(readProductCatalogue(data() + "config.dat"), QStringList({QString::fromUtf8("A-1 Größe"), "A-2"}));
    testing::writeBytes(data() + "7product.dat", "A-1 Gr\xC3\xB6\xC3\x9F" "e\r\n");
    QCOMPARE(*readProductFile(data(), "7"), QStringList{QString::fromUtf8("A-1 Größe")});
    // The file was read as UTF-8 without a mark, so it is written back that way, with CR LF.
    // Compare the earlier test, where a file that did not start as UTF-8 gained a mark.
    writeProductFile(data(), "7", QString::fromUtf8("A-1 Größe\nB-2 Łódź"));
    QCOMPARE(testing::readBytes(data() + "7product.dat"),
             QByteArray("A-1 Gr\xC3\xB6\xC3\x9F" "e\r\nB-2 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"));
}

void ProductFilesTest::garbageAndLongLines()
{
    QByteArray bytes(1024 * 1024, 'x');
    bytes += "\r\n";
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 37) % 256);
    testing::writeBytes(data() + "9product.dat", bytes);
    testing::writeBytes(data() + "config.dat", bytes);
    // A 1 MiB line followed by bytes from a fixed formula. The product file and the catalogue must
    // split the same bytes into the same number of lines.
    const QStringList lines = *readProductFile(data(), "9");
    QCOMPARE(lines.first().size(), qsizetype(1024 * 1024));
    QCOMPARE(readProductCatalogue(data() + "config.dat").size(), lines.size());
}

KTX_TEST_MAIN(ProductFilesTest)
} // namespace tst_product_files

#include "tst_product_files.moc"
