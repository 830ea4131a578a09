// Building a mailing list from the customer file by the five criteria.
#include "failing_writes.h"
#include "mailing/list_lock.h"
#include "mailing/mailing_list_builder.h"
#include "platform/date_format.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace tst_mailing_list_builder {

using namespace mailing;

namespace {

const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";

// The customers every case starts from, and their rows in the list.
const QStringList kCustomers = {
    "1;29.02.2020;Herr;Alpha;Anna;;a@x.de;Weg;1;DE;10115;Berlin;;;",
    " 2 ;14.03.2021;Frau; Beta ;Berta;;b@x.de",
    "3;29.02.2024;;Gamma;Gerd;;;",
    "10;01.03.2020;;Delta;Dora;;d@x.de",
    "2;28.02.2021;;Epsilon;Emil;;e@x.de",
};
const QStringList kRows = {"Alpha;Anna;a@x.de", "Beta;Berta;b@x.de", "Gamma;Gerd;", "Delta;Dora;d@x.de",
                           "Epsilon;Emil;e@x.de"};

} // namespace

class MailingListBuilderTest : public QObject {
    Q_OBJECT

    QString m_folder;
    QString data() const { return m_folder + "data/"; }
    QString listFile() const { return m_folder + "amdata/sendlist.csv"; }

    MailingListRequest request(int criterion) const
    {
        MailingListRequest r;
        r.criterion = criterion;
        r.customerFile = data() + "clients.csv";
        r.dataFolder = data();
        r.listFile = listFile();
        r.today = QDate(2024, 3, 14);
        return r;
    }
    void writeCustomers(const QStringList& records) const
    {
        QByteArray bytes = kHeader;
        for (const QString& r : records)
            bytes += platform::codec::encode(r, platform::TextEncoding::Ansi) + "\r\n";
        testing::writeBytes(data() + "clients.csv", bytes);
    }

private slots:
    void initTestCase();
    void init();

    void criteria_data();
    void criteria();
    void rowShapeAndEncoding();
    void nothingToReadOrWrite();
    void dateThatIsNoneWritesNothing();
    void listHeldByARun();
    void listThatCannotBeWritten();
    void unlistableProductFolderWritesNothing();
    void cp1252BytesThatReadAsUtf8GetAMark();
    void optedOutCustomersAreLeftOut();
};

void MailingListBuilderTest::initTestCase()
{
    platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
}

void MailingListBuilderTest::init()
{
    m_folder = testing::isolatedHome().root() + "/" + QTest::currentTestFunction() + "/";
    QDir(m_folder).removeRecursively();
    writeCustomers(kCustomers);
    testing::writeBytes(data() + "1product.dat", "A-100 Professional\r\nB-7 Kabel\r\n");
    testing::writeBytes(data() + "2product.dat", "A-200 Basic\r\n");
}

void MailingListBuilderTest::criteria_data()
{
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QList<int>>("rows"); // customers, by their place in the file

    const int created = int(BuildOutcome::ListCreated), none = int(BuildOutcome::NoDataFound),
              invalid = int(BuildOutcome::InvalidSelection);
    const QDate day(2024, 3, 14);
    QTest::newRow("0: all, also without an address") << 0 << "" << "" << "" << day << created << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("1: day and month of today, any year") << 1 << "" << "" << "" << QDate(2023, 3, 14) << created << QList<int>{1};
    QTest::newRow("1: on 29 February only 29 February") << 1 << "" << "" << "" << QDate(2028, 2, 29) << created << QList<int>{0, 2};
    QTest::newRow("1: 28 February is not 29 February") << 1 << "" << "" << "" << QDate(2023, 2, 28) << created << QList<int>{4};
    QTest::newRow("1: nobody today") << 1 << "" << "" << "" << QDate(2023, 7, 1) << none << QList<int>{};
    QTest::newRow("2: from = to") << 2 << "3" << "3" << "" << day << created << QList<int>{2};
    QTest::newRow("2: to MaxNum runs to the last") << 2 << "10" << "MaxNum" << "" << day << created << QList<int>{3, 4};
    QTest::newRow("2: empty to runs to the last") << 2 << "3" << "" << "" << day << created << QList<int>{2, 3, 4};
    QTest::newRow("2: numbers trimmed, in file order") << 2 << " 1" << "10 " << "" << day << created << QList<int>{0, 1, 2, 3};
    QTest::newRow("2: a shared number: each customer once")
        << 2 << "3" << "MaxNum" << "" << day << created << QList<int>{2, 3, 4};
    QTest::newRow("2: the last of equal from numbers") << 2 << "2" << "MaxNum" << "" << day << created << QList<int>{4};
    QTest::newRow("2: to missing") << 2 << "3" << "99" << "" << day << invalid << QList<int>{};
    QTest::newRow("2: to before from") << 2 << "10" << "3" << "" << day << none << QList<int>{};
    QTest::newRow("2: from missing") << 2 << "" << "3" << "" << day << none << QList<int>{};
    QTest::newRow("2: neither from nor to: all") << 2 << " " << "" << "" << day << created << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("3: a substring of a product line") << 3 << "" << "" << "Pro" << day << created << QList<int>{0};
    QTest::newRow("3: exact case") << 3 << "" << "" << "pro" << day << none << QList<int>{};
    QTest::newRow("3: customers sharing a product file") << 3 << "" << "" << "Basic" << day << created << QList<int>{1, 4};
    QTest::newRow("4: also those without a product file") << 4 << "" << "" << "Pro" << day << created << QList<int>{1, 2, 3, 4};
    QTest::newRow("3: no product text: all") << 3 << "" << "" << " " << day << created << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("4: no product text: all") << 4 << "" << "" << "" << day << created << QList<int>{0, 1, 2, 3, 4};
}

void MailingListBuilderTest::criteria()
{
    QFETCH(int, criterion);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, product);
    QFETCH(QDate, today);
    QFETCH(int, outcome);
    QFETCH(QList<int>, rows);
    testing::writeBytes(listFile(), "an earlier list\r\n");
    MailingListRequest r = request(criterion);
    r.from = from;
    r.to = to;
    r.product = product;
    r.today = today;
    r.subject = "Sommer";
    const BuildResult result = buildMailingList(r);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.rows, rows.size());
    QByteArray expected;
    for (const int i : rows)
        expected += kRows[i].toLatin1() + ";Sommer; ; ; \r\n";
    if (outcome != int(BuildOutcome::ListCreated))
        expected = "an earlier list\r\n"; // nothing written
    QCOMPARE(testing::readBytes(listFile()), expected);
}

void MailingListBuilderTest::rowShapeAndEncoding()
{
    // An empty subject is "Mailing"; the list is a new Windows-1252 file and
    // its folder is made when it is missing.
    writeCustomers({QString::fromUtf8("1;01.01.2020;;Müller;Jürgen;;j@x.de")});
    MailingListRequest r = request(AllCustomers);
    r.subject = "  ";
    QVERIFY(!QFile::exists(m_folder + "amdata"));
    QCOMPARE(int(buildMailingList(r).outcome), int(BuildOutcome::ListCreated));
    QCOMPARE(testing::readBytes(listFile()), QByteArray("M\xFCller;J\xFCrgen;j@x.de;Mailing; ; ; \r\n"));
    // A subject Windows-1252 cannot hold makes the list UTF-8 with a mark.
    r.subject = QString::fromUtf8("Grüße → Sommer");
    buildMailingList(r);
    QCOMPARE(testing::readBytes(listFile()),
             QByteArray("\xEF\xBB\xBFM\xC3\xBCller;J\xC3\xBCrgen;j@x.de;") + QString::fromUtf8("Grüße → Sommer").toUtf8()
                 + "; ; ; \r\n");
}

void MailingListBuilderTest::nothingToReadOrWrite()
{
    // No customer file: nothing is said and nothing is written.
    QFile::remove(data() + "clients.csv");
    QCOMPARE(int(buildMailingList(request(AllCustomers)).outcome), int(BuildOutcome::NoCustomerFile));
    QVERIFY(!QFile::exists(listFile()));
    // A header alone selects nobody.
    writeCustomers({});
    QCOMPARE(int(buildMailingList(request(AllCustomers)).outcome), int(BuildOutcome::NoDataFound));
    QVERIFY(!QFile::exists(listFile()));
}

void MailingListBuilderTest::dateThatIsNoneWritesNothing()
{
    writeCustomers({"1;14.03.2020;;A", "2;Ostern;;B", "3;14.03.2021;;C"});
    testing::writeBytes(listFile(), "an earlier list\r\n");
    try {
        buildMailingList(request(TodaysDate));
        QFAIL("built a list over a date that is none");
    } catch (const platform::ConvertError& e) {
        QCOMPARE(e.message(), QString("'Ostern' is not a valid date"));
    }
    QCOMPARE(testing::readBytes(listFile()), QByteArray("an earlier list\r\n"));
}

// The list of a run under way (held by it, here by this process through
// another open of the lock) is not replaced, and says who holds it; once
// free, the new list replaces it and the old list's journal ends with it.
void MailingListBuilderTest::listHeldByARun()
{
    writeCustomers(kCustomers);
    testing::writeBytes(listFile(), "an earlier list\r\n");
    testing::writeBytes(listFile() + ".journal", "KTXJOURNAL 2 2026-12-16T21:00:00Z a b\nS 0 0123456789abcdef x\n");
    {
        const ListLock run(listFile());
        QVERIFY(run.held());
        const BuildResult refused = buildMailingList(request(AllCustomers));
        QCOMPARE(int(refused.outcome), int(BuildOutcome::ListInUse));
        QCOMPARE(refused.holder.pid, qint64(QCoreApplication::applicationPid()));
        QCOMPARE(testing::readBytes(listFile()), QByteArray("an earlier list\r\n"));
        QVERIFY(QFile::exists(listFile() + ".journal"));
    }
    QCOMPARE(int(buildMailingList(request(AllCustomers)).outcome), int(BuildOutcome::ListCreated));
    QVERIFY(!QFile::exists(listFile() + ".journal"));
}

void MailingListBuilderTest::listThatCannotBeWritten()
{
    // The list's folder cannot be made: a file stands in its place.
    testing::writeBytes(m_folder + "amdata", "a file");
    QVERIFY_THROWS_EXCEPTION(platform::FileError, buildMailingList(request(AllCustomers)));
    QFile::remove(m_folder + "amdata");

    // A folder where nothing can be written: the old list stays.
    testing::writeBytes(listFile(), "an earlier list\r\n");
    {
        testing::FailingWrites readOnly(m_folder + "amdata");
        QVERIFY_THROWS_EXCEPTION(platform::FileError, buildMailingList(request(AllCustomers)));
    }
    QCOMPARE(testing::readBytes(listFile()), QByteArray("an earlier list\r\n"));
    // No temporary left: the list, and the lock file every writer of it shares.
    QStringList files = QDir(m_folder + "amdata").entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QFileInfo(mailing::listLockPath(listFile())).fileName());
    QCOMPARE(files.size(), 1);
}

void MailingListBuilderTest::unlistableProductFolderWritesNothing()
{
    // The data folder may be passed through but not listed (no read
    // permission; an unreachable share fails the same way): the customers'
    // files cannot be told apart from missing ones, so no list is built.
    testing::writeBytes(listFile(), "an earlier list\r\n");
    const QByteArray folder = QFile::encodeName(data());
    QCOMPARE(::chmod(folder.constData(), 0300), 0);
    const bool listable = !QDir(data()).entryList(QDir::Files).isEmpty();
    for (const int criterion : {int(HoldingProduct), int(LackingProduct)}) {
        MailingListRequest r = request(criterion);
        r.product = "Professional";
        if (!listable)
            QVERIFY_THROWS_EXCEPTION(platform::FileError, buildMailingList(r));
    }
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    if (listable)
        QSKIP("the folder can still be listed (root without setpriv)");
    QCOMPARE(testing::readBytes(listFile()), QByteArray("an earlier list\r\n"));
}

void MailingListBuilderTest::cp1252BytesThatReadAsUtf8GetAMark()
{
    // A Windows-1252 customer file ("ä" is the byte E4, no UTF-8) in which
    // the chosen customer's name, "Ã¼", is C3 BC: alone those bytes read as
    // "ü", so the list gets a mark and UTF-8.
    writeCustomers({QString::fromUtf8("1;01.01.2020;;Ã¼;Anna;;a@x.de"), QString::fromUtf8("2;01.01.2020;;Jäger;Jan;;j@x.de")});
    MailingListRequest r = request(NumberRange);
    r.from = "1";
    r.to = "1";
    QCOMPARE(int(buildMailingList(r).outcome), int(BuildOutcome::ListCreated));
    QCOMPARE(testing::readBytes(listFile()),
             QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Ã¼").toUtf8() + ";Anna;a@x.de;Mailing; ; ; \r\n");
    // Both customers: the byte E4 keeps the list Windows-1252, as it was.
    r.to = "2";
    buildMailingList(r);
    QCOMPARE(testing::readBytes(listFile()), QByteArray("\xC3\xBC;Anna;a@x.de;Mailing; ; ; \r\nJ\xE4ger;Jan;j@x.de;Mailing; ; ; \r\n"));
}

void MailingListBuilderTest::optedOutCustomersAreLeftOut()
{
    QStringList customers;
    for (int i = 1; i <= 50; ++i)
        customers << QString("%1;01.01.2020;;Name%1;Vorname%1;;kunde%1@example.org").arg(i);
    writeCustomers(customers);
    // Five of them in other letter cases and with blanks, and one that is
    // only a comment.
    const QString optOuts = m_folder + "amdata/optout.txt";
    testing::writeBytes(optOuts, "# Abmeldeliste\r\n"
                                 "KUNDE3@example.org # 2024-01-02\r\n"
                                 "  Kunde17@Example.ORG  \r\n"
                                 "\tkunde20@EXAMPLE.org\r\n"
                                 "kunde21@example.org\r\n"
                                 "Kunde50@example.org\r\n"
                                 "# kunde1@example.org\r\n"
                                 "someone.else@example.org\r\n");
    MailingListRequest r = request(AllCustomers);
    r.optOutFile = optOuts;
    const BuildResult result = buildMailingList(r);
    QCOMPARE(int(result.outcome), int(BuildOutcome::ListCreated));
    QCOMPARE(result.rows, 45);
    QCOMPARE(result.optedOut, 5);
    const QString list = QString::fromLatin1(testing::readBytes(listFile()));
    QCOMPARE(list.count("\r\n"), 45);
    for (const int i : {3, 17, 20, 21, 50})
        QVERIFY2(!list.contains(QString(";kunde%1@example.org;").arg(i)), qPrintable(QString::number(i)));
    QVERIFY(list.startsWith("Name1;Vorname1;kunde1@example.org;Mailing; ; ; \r\n"));

    // Everybody selected has opted out: no list, and the count says why.
    testing::writeBytes(listFile(), "an earlier list\r\n");
    r.criterion = NumberRange;
    r.from = "20";
    r.to = "21";
    const BuildResult none = buildMailingList(r);
    QCOMPARE(int(none.outcome), int(BuildOutcome::NoDataFound));
    QCOMPARE(none.optedOut, 2);
    QCOMPARE(testing::readBytes(listFile()), QByteArray("an earlier list\r\n"));
}

KTX_TEST_MAIN_ROLES(MailingListBuilderTest, QCoreApplication, testing::runAsNobody)
} // namespace tst_mailing_list_builder

#include "tst_mailing_list_builder.moc"
