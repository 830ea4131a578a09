// --export-vcard and --import-vcard: the program itself without a display,
// as a terminal or a cron job runs it; its exit codes, and the customer
// file when the data are held by another copy or the import is killed.
#include "client_process.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/vcard_writer.h"
#include "platform/system_info.h"
#include "test_env.h"

#include <QDir>
#include <QRegularExpression>

#include <csignal>

namespace tst_vcard_command_line {

using testing::ClientRun;

namespace {

// The header of clients.csv: fifteen field names separated by semicolons, ending with CRLF.
const QByteArray kHeader = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                           "zipcode;city;country;telephone;mobilphone;fax\r\n";

// Builds count vCards numbered from firstNumber, each with a non-ASCII name, the e-mail
// "k<number>@example.com", product "P" unless withProducts is false, and a uid taken from the
// number. f is reused, and the three fields set are overwritten on each pass.
QByteArray cards(int count, int firstNumber = 1, bool withProducts = true)
{
    QByteArray out;
    customers::CustomerFields f;
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(firstNumber + i);
        f[customers::PosNumber] = number;
        f[customers::PosName] = QStringLiteral("Kunde Ü%1").arg(i);
        f[customers::PosEmail] = QStringLiteral("k%1@example.com").arg(firstNumber + i);
        customers::vcard::appendCard(out, f, withProducts ? QStringList{QStringLiteral("P")} : QStringList(),
                                     customers::vcard::customerUid(number));
    }
    return out;
}

} // namespace

class VCardCommandLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString user(const QString& name) const { return m_dir.path() + "/" + name; }
    // The data folder within a user folder, with a trailing slash so file names can be appended.
    QString data(const QString& name) const { return user(name) + "/ktxcstdat/"; }
    QStringList folders(const QString& name) const
    {
        // Each name has its own user folder, but every run shares the one common folder.
        return {"--user-dir", user(name), "--common-dir", m_dir.path() + "/common"};
    }
    ClientRun run(const QString& name, const QStringList& args) { return testing::runClientWithoutDisplay(folders(name) + args); }

private slots:
    void exportThenImportIntoAnEmptyFolder();
    void customersAlreadyThere_data();
    void customersAlreadyThere();
    void refusals_data();
    void refusals();
    void refusedWhileAnotherCopyHoldsTheData();
    void stoppedOrKilledImportLeavesTheFile_data();
    void stoppedOrKilledImportLeavesTheFile();
};

void VCardCommandLineTest::exportThenImportIntoAnEmptyFolder()
{
    // Two customers, one with Latin-1 umlaut bytes in its name, so the round trip also checks text
    // encoding.
    testing::writeBytes(data("from") + "clients.csv",
                        kHeader + "7;01.02.2020;Herr;M\xFCller;J\xF6rg;;j@example.com;Weg;1;DE;10115;Berlin;;;\r\n"
                                  "8;02.02.2020;;Beta;;;;;;;;;;;\r\n");
    // Customer 7's product file must reach the target folder with the same bytes.
    testing::writeBytes(data("from") + "7product.dat", "A-100\r\n");
    const QString vcf = m_dir.path() + "/out.vcf";
    const ClientRun exported = run("from", {"--export-vcard", vcf});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QCOMPARE(exported.out.trimmed(), vcf + ": 2 customers");
    QVERIFY(testing::readBytes(vcf).startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));

    const ClientRun imported = run("to", {"--import-vcard", vcf});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QCOMPARE(imported.out.trimmed(), vcf + ": 2 customers added, 0 skipped as customers already");
    customers::CustomerStore from, to;
    from.load(data("from") + "clients.csv");
    to.load(data("to") + "clients.csv");
    // After the import into an empty folder, the two stores must hold the same lines.
    QCOMPARE(to.lines(), from.lines());
    QCOMPARE(testing::readBytes(data("to") + "7product.dat"), QByteArray("A-100\r\n"));
    // No lock file may remain after the command-line run.
    QVERIFY(!QFile::exists(data("to") + "tmp.acc"));
}

void VCardCommandLineTest::customersAlreadyThere_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("records"); // afterwards
    // The file holds customers 1 and 2, and the vCards are 1 to 3. Without a choice nothing is
    // imported (exit 2, 2 records). --skip-existing adds only card 3 (exit 1, 3 records).
    // --add-existing adds all three (exit 0, 5 records).
    QTest::newRow("no choice: nothing imported") << QStringList{} << 2 << 2;
    QTest::newRow("--skip-existing") << QStringList{"--skip-existing"} << 1 << 3;
    QTest::newRow("--add-existing") << QStringList{"--add-existing"} << 0 << 5;
}

void VCardCommandLineTest::customersAlreadyThere()
{
    QFETCH(QStringList, option);
    QFETCH(int, exitCode);
    QFETCH(int, records);
    // The row's tag is also the user folder's name, so each row starts from its own data.
    const QString name = QTest::currentDataTag();
    testing::writeBytes(data(name) + "clients.csv", kHeader + "1;d;;A;;;k1@example.com\r\n2;d;;B\r\n");
    testing::writeBytes(m_dir.path() + "/three.vcf", cards(3)); // 1 and 2 are there already
    const QByteArray before = testing::readBytes(data(name) + "clients.csv");

    const ClientRun r = run(name, QStringList{"--import-vcard", m_dir.path() + "/three.vcf"} + option);
    QCOMPARE(r.exitCode, exitCode);
    // A refused import must leave clients.csv byte for byte as it was.
    if (exitCode == 2) {
        QVERIFY2(r.err.contains("2 of the 3 cards are customers already"), qPrintable(r.err));
        QCOMPARE(testing::readBytes(data(name) + "clients.csv"), before);
    }
    customers::CustomerStore store;
    store.load(data(name) + "clients.csv");
    QCOMPARE(store.recordCount(), records);
    QVERIFY(!QFile::exists(data(name) + "tmp.acc"));
}

void VCardCommandLineTest::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("vcf");
    QTest::addColumn<QString>("message"); // a part of standard error
    QTest::newRow("no file name") << QStringList{"--import-vcard"} << QByteArray() << "needs the name of the vCard file";
    QTest::newRow("both choices") << QStringList{"--import-vcard", "x.vcf", "--skip-existing", "--add-existing"}
                                  << QByteArray() << "only one of --skip-existing and --add-existing";
    QTest::newRow("a choice for the export") << QStringList{"--export-vcard", "x.vcf", "--skip-existing"}
                                             << QByteArray() << "belong to --import-vcard";
    QTest::newRow("a missing file") << QStringList{"--import-vcard", "/nonexistent/x.vcf"} << QByteArray()
                                    << "nothing imported";
    QTest::newRow("a card without its end")
        << QStringList{"--import-vcard", "@"} << cards(1) + "BEGIN:VCARD\r\nN:X;;;;\r\n"
        << "Contact 2, line 10: the contact does not end with END:VCARD; nothing imported";
    QTest::newRow("no card at all") << QStringList{"--import-vcard", "@"} << QByteArray("\r\n\r\n")
                                    << "the file holds no contact; nothing imported";
    QTest::newRow("an export into a folder that is not there")
        << QStringList{"--export-vcard", "/nonexistent/x.vcf"} << QByteArray() << "/nonexistent/x.vcf";
}

void VCardCommandLineTest::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, vcf);
    QFETCH(QString, message);
    const QString name = "refusals";
    testing::writeBytes(data(name) + "clients.csv", kHeader + "1;d;;A\r\n");
    const QByteArray before = testing::readBytes(data(name) + "clients.csv");
    const QString file = m_dir.path() + "/refused.vcf";
    testing::writeBytes(file, vcf);
    // Only an argument that is exactly "@" is replaced by the written file's path.
    args.replaceInStrings(QRegularExpression("^@$"), file);
    const ClientRun r = run(name, args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(testing::readBytes(data(name) + "clients.csv"), before);
    // A refusal leaves no lock, temporary or hidden file, only clients.csv.
    QCOMPARE(QDir(data(name)).entryList(QDir::Files | QDir::Hidden), QStringList{"clients.csv"});
}

void VCardCommandLineTest::refusedWhileAnotherCopyHoldsTheData()
{
    // A copy of the program with its window holds the lock of the data.
    const QString name = "held";
    testing::writeBytes(data(name) + "clients.csv", kHeader + "1;d;;A\r\n");
    testing::writeBytes(m_dir.path() + "/one.vcf", cards(1, 50));
    QDir().mkpath(m_dir.path() + "/common");
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window copy start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(env);
    window.start(KTX_CLIENT_PATH, folders(name));
    // The window copy holds the data once its lock file appears; up to 60 s are allowed for this.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data(name) + "tmp.acc"), 60000);
    const QByteArray before = testing::readBytes(data(name) + "clients.csv");

    const ClientRun r = run(name, {"--import-vcard", m_dir.path() + "/one.vcf"});
    QCOMPARE(r.exitCode, 2);
    // The refusal names the user holding the data, here the test's own login name.
    QVERIFY2(r.err.contains("in use by " + platform::sysinfo::loginName()), qPrintable(r.err));
    QCOMPARE(testing::readBytes(data(name) + "clients.csv"), before);
    QVERIFY(QFile::exists(data(name) + "tmp.acc")); // the window's lock stays

    ::kill(pid_t(window.processId()), SIGTERM);
    QVERIFY(window.waitForFinished(30000));
    QVERIFY(!QFile::exists(data(name) + "tmp.acc"));
    // Now it goes through.
    QCOMPARE(run(name, {"--import-vcard", m_dir.path() + "/one.vcf"}).exitCode, 0);
}

void VCardCommandLineTest::stoppedOrKilledImportLeavesTheFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void VCardCommandLineTest::stoppedOrKilledImportLeavesTheFile()
{
    QFETCH(int, signal);
    const QString name = QTest::currentDataTag();
    testing::writeBytes(data(name) + "clients.csv", kHeader + "1;d;;A\r\n");
    const QString vcf = m_dir.path() + "/big.vcf";
    // 300000 cards numbered from 1000, with no products, written once and reused by both rows so
    // the import lasts long enough to be interrupted.
    if (!QFile::exists(vcf))
        testing::writeBytes(vcf, cards(300000, 1000, false));
    const QByteArray before = testing::readBytes(data(name) + "clients.csv");

    QProcess p;
    testing::startClientWithoutDisplay(p, folders(name) + QStringList{"--import-vcard", vcf});
    // The import holds the lock while it reads and adds the cards.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data(name) + "tmp.acc"), 60000);
    // 300 ms after the lock appears the import must still be running, so the signal reaches it
    // while it works.
    QTest::qWait(300);
    QCOMPARE(p.state(), QProcess::Running); // still at work: the signal comes mid-way
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(60000));
    // Only after SIGTERM can the program end normally with exit code 2 and remove its lock. A
    // SIGKILL is checked only for the unchanged customer file.
    if (signal == SIGTERM) {
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!QFile::exists(data(name) + "tmp.acc"));
    }
    // With either signal, clients.csv must be unchanged.
    QCOMPARE(testing::readBytes(data(name) + "clients.csv"), before);
    // No product file of a customer that is not in the file: a stopped
    // import removes them; after a kill only ones that no customer has.
    if (signal == SIGTERM)
        QCOMPARE(QDir(data(name)).entryList({"*product.dat"}, QDir::Files).size(), 0);
}

KTX_TEST_MAIN(VCardCommandLineTest)
} // namespace tst_vcard_command_line

#include "tst_vcard_command_line.moc"
