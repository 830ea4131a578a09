// The opt-out list file: reading it, and adding and removing addresses.
#include "mailing/opt_out_list.h"
#include "platform/errors.h"
#include "test_env.h"

#include <QDir>

namespace tst_opt_out_list {

using namespace mailing;

// Each slot gets its own opt-out file path, set afresh by init, so a file written by one test
// never shows up in the next.
class OptOutListTest : public QObject {
    Q_OBJECT

    QString m_path;

private slots:
    void init()
    {
        // The folder is named after the running test function and wiped first, so each test starts
        // with no list file and no amdata folder, and the code under test has to create them.
        const QString folder = testing::isolatedHome().root() + "/" + QTest::currentTestFunction() + "/";
        QDir(folder).removeRecursively();
        m_path = folder + "amdata/optout.txt";
    }

    void reading_data()
    {
        // The columns are the file's bytes, the address asked for, whether it is listed, and the
        // date its entry should carry (a null QDate when its line has no date).
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QDate>("added");
        // One file covers the cases: a heading comment, a blank line, an address padded with
        // blanks, an address with a dated comment, one with an empty comment after tabs, and a
        // commented-out address.
        const QByteArray file = "# Abmeldeliste\r\n"
                                "\r\n"
                                "  Anna.Berg@Example.COM  \r\n"
                                "olaf@example.org # 2024-03-14 per Brief\r\n"
                                "\tzoe@example.org\t#\r\n"
                                "# nina@example.org\r\n";
        QTest::newRow("other case, blanks in the file") << file << "anna.berg@example.com" << true << QDate();
        QTest::newRow("blanks around the asked address") << file << "  ANNA.BERG@example.com\t" << true << QDate();
        // The date at the start of olaf's comment becomes the entry's added date, 14 March 2024;
        // zoe's empty comment gives a null date.
        QTest::newRow("the date of its comment") << file << "Olaf@Example.org" << true << QDate(2024, 3, 14);
        QTest::newRow("tab before the comment") << file << "zoe@example.org" << true << QDate();
        QTest::newRow("commented out") << file << "nina@example.org" << false << QDate();
        QTest::newRow("a part of an address is none") << file << "berg@example.com" << false << QDate();
        QTest::newRow("blank asks for nothing") << file << " " << false << QDate();
        // The byte-order mark is skipped and case is ignored beyond ASCII too, so the upper-case
        // address with umlauts still matches.
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBFj\xC3\xBCrgen@b\xC3\xBC" "cher.de\n")
                                           << QString::fromUtf8("JÜRGEN@BÜCHER.DE") << true << QDate();
        // Bytes that are not valid UTF-8 are read as Windows-1252, so the one-byte umlaut in the
        // file matches the asked address.
        QTest::newRow("Windows-1252, LF only") << QByteArray("j\xFCrgen@example.de\n")
                                               << QString::fromUtf8("jürgen@example.de") << true << QDate();
    }

    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, asked);
        QFETCH(bool, listed);
        QFETCH(QDate, added);
        testing::writeBytes(m_path, file);
        const OptOutList list = OptOutList::load(m_path);
        // contains and find must agree: an entry is found exactly when the address is listed, and
        // only then is its date compared.
        QCOMPARE(list.contains(asked), listed);
        const std::optional<OptOutEntry> entry = list.find(asked);
        QCOMPARE(entry.has_value(), listed);
        if (entry)
            QCOMPARE(entry->added, added);
    }

    void missingFileIsAnEmptyList()
    {
        // A missing file loads as an empty list, and removing from it returns false without
        // creating the file.
        QVERIFY(OptOutList::load(m_path).isEmpty());
        QVERIFY(!removeOptOut("a@example.org", m_path));
        QVERIFY(!QFile::exists(m_path));
    }

    void unreadableFileIsAnError()
    {
        QDir().mkpath(m_path); // a folder where the file should be
        // Unlike a missing file, a path that cannot be read as a file makes load throw
        // platform::FileError instead of giving an empty list.
        QVERIFY_THROWS_EXCEPTION(platform::FileError, OptOutList::load(m_path));
    }

    void addingMakesTheFileAndKeepsTheDate()
    {
        // The address is trimmed but keeps its case; a new file gets a heading comment, then the
        // line "address # yyyy-mm-dd" ending in CRLF, and true is returned because a line was
        // added.
        QVERIFY(addOptOut("  Anna@Example.org ", QDate(2024, 3, 14), m_path));
        const QByteArray first = testing::readBytes(m_path);
        QVERIFY2(first.endsWith("\r\nAnna@Example.org # 2024-03-14\r\n"), first.constData());
        QVERIFY(first.startsWith("# ")); // says what the file is for
        // Already there in another case: nothing changes.
        QVERIFY(!addOptOut("anna@example.ORG", QDate(2024, 5, 1), m_path));
        // Equal bytes show that the refused add did not rewrite the file at all.
        QCOMPARE(testing::readBytes(m_path), first);
        QVERIFY(addOptOut("olaf@example.org", QDate(2024, 5, 1), m_path));
        const OptOutList list = OptOutList::load(m_path);
        // The heading written when the file was created is no entry; only the two addresses count.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.find(u"OLAF@example.org")->added, QDate(2024, 5, 1));
    }

    void addingKeepsTheFilesFormat()
    {
        // A UTF-8 file with LF line ends, written by a text editor.
        testing::writeBytes(m_path, "# unsere Liste\nj\xC3\xBCrgen@example.de\n");
        // In an existing file the new line follows the file's own format, LF and UTF-8 here, where
        // a new file gets CRLF.
        QVERIFY(addOptOut("zoe@example.org", QDate(2024, 3, 14), m_path));
        QCOMPARE(testing::readBytes(m_path),
                 QByteArray("# unsere Liste\nj\xC3\xBCrgen@example.de\nzoe@example.org # 2024-03-14\n"));
    }

    void removingTakesEveryLineOfTheAddress()
    {
        const QByteArray file = "# Liste\r\n"
                                "anna@example.org # 2024-01-02\r\n"
                                "olaf@example.org\r\n"
                                " ANNA@example.org\r\n"
                                "# anna@example.org stays as a comment\r\n";
        testing::writeBytes(m_path, file);
        // Removing an address that is not listed returns false and leaves the file byte for byte
        // as it was.
        QVERIFY(!removeOptOut("nina@example.org", m_path));
        QCOMPARE(testing::readBytes(m_path), file);
        QVERIFY(!removeOptOut("  ", m_path)); // blank matches no line, not even the blank ones
        QCOMPARE(testing::readBytes(m_path), file);
        QVERIFY(removeOptOut("Anna@Example.org ", m_path));
        QCOMPARE(testing::readBytes(m_path),
                 QByteArray("# Liste\r\nolaf@example.org\r\n# anna@example.org stays as a comment\r\n"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("usable");
        // Usable means one bare address: text on both sides of the @, surrounding blanks and
        // non-ASCII letters allowed, but no inner whitespace, comma, comment sign, name with angle
        // brackets or line break.
        QTest::newRow("plain") << "anna@example.org" << true;
        QTest::newRow("trimmed") << "  anna@example.org\t" << true;
        QTest::newRow("umlauts") << QString::fromUtf8("jürgen@bücher.de") << true;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("no at sign") << "anna.example.org" << false;
        QTest::newRow("nothing before @") << "@example.org" << false;
        QTest::newRow("nothing after @") << "anna@" << false;
        QTest::newRow("two addresses") << "anna@example.org olaf@example.org" << false;
        QTest::newRow("a list") << "anna@example.org,olaf@example.org" << false;
        QTest::newRow("a comment sign") << "anna#1@example.org" << false;
        QTest::newRow("a name and brackets") << "Anna <anna@example.org>" << false;
        QTest::newRow("a line break") << "anna@example.org\nolaf@example.org" << false;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, usable);
        QCOMPARE(isOptOutAddress(address), usable);
        if (usable)
            return;
        // Adding an unusable address throws platform::AppError, and no list file is created by the
        // attempt.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, addOptOut(address, QDate(2024, 3, 14), m_path));
        QVERIFY(!QFile::exists(m_path));
    }
};

KTX_TEST_MAIN(OptOutListTest)
} // namespace tst_opt_out_list

#include "tst_opt_out_list.moc"
