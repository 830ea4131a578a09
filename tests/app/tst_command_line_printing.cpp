// ktxclient --print-addresses and --print-list, run as the separate program a
// terminal or a job starts, without a display: the PDF, the exit codes, the
// messages, and no file left behind when nothing was printed.
#include "client_process.h"
#include "pdf_reader.h"
#include "test_env.h"

#include <QDir>
#include <QTemporaryDir>

namespace tst_command_line_printing {

using testing::PdfDocument;

namespace {

// Builds a header line and `records` CRLF lines, in Latin-1. Record n has number n, name "Name"
// followed by n and street number n. Counted against the header, "usa" falls in zipcode and
// "Boston" in country, with city left empty.
QByteArray customerFile(int records)
{
    QByteArray bytes = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                       "zipcode;city;country;telephone;mobilphone;fax\r\n";
    for (int n = 1; n <= records; ++n)
        bytes += QStringLiteral("%1;1.1.2024;Mr.;Name%1;John;;;Main St;%1;usa;;Boston\r\n").arg(n).toLatin1();
    return bytes;
}

} // namespace

// Runs the client without a display against a temporary folder and reads the PDFs it writes back
// with PdfDocument.
class CommandLinePrintingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // User folder inside m_dir, emptied in init; the output PDFs stay in m_dir itself.
    QString m_user;

    QString out(const QString& name) const { return m_dir.filePath(name); }
    // The customer file lives at ktxcstdat/clients.csv below the user folder.
    void writeCustomers(const QByteArray& bytes) { testing::writeBytes(m_user + "ktxcstdat/clients.csv", bytes); }

    // Each run rewrites ktxclient.conf, empty unless `config` is given, and names it through
    // KTXCLIENT_CONFIG, so settings from an earlier run never carry over.
    testing::ClientRun runClient(const QStringList& arguments, const QByteArray& config = {})
    {
        const QString configFile = m_dir.filePath("ktxclient.conf");
        testing::writeBytes(configFile, config);
        QProcessEnvironment env;
        env.insert(QStringLiteral("KTXCLIENT_CONFIG"), configFile);
        return testing::runClientWithoutDisplay(QStringList{QStringLiteral("--user-dir"), m_user} + arguments, env);
    }

private slots:
    void init()
    {
        m_user = m_dir.filePath("user/");
        QDir(m_user).removeRecursively();
        // The data folder exists but has no clients.csv, the state customerFileMissingOrEmpty
        // starts from.
        QDir().mkpath(m_user + "ktxcstdat");
    }

    void addressesIntoAPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("first");   // the first name line of page 1
        QTest::addColumn<QString>("cityLine");
        // 13 records fill two pages; the layout decides the form of the city line, here "usa-
        // Boston" for the default German one.
        QTest::newRow("all, German") << QStringList{} << 2 << "Mr. John Name1" << "usa- Boston";
        QTest::newRow("3 to 4, US") << QStringList{"--from", "3", "--to", "4", "--layout", "us"} << 1
                                    << "Mr. John Name3" << "Boston,";
        QTest::newRow("from 12 to the last, UK") << QStringList{"--from=12", "--layout=uk"} << 1 << "Mr. John Name12"
                                                 << "Boston";
        QTest::newRow("to 2 from the first") << QStringList{"--to", "2"} << 1 << "Mr. John Name1" << "usa- Boston";
        // A start beyond record 13 still writes a PDF, with one page that has no lines.
        QTest::newRow("beyond the last: an empty page") << QStringList{"--from", "50"} << 1 << "" << "";
    }

    void addressesIntoAPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(int, pages);
        QFETCH(QString, first);
        QFETCH(QString, cityLine);
        writeCustomers(customerFile(13));
        const QString pdf = out("addresses.pdf");
        const testing::ClientRun r = runClient(QStringList{"--print-addresses", pdf} + options);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(pdf), qPrintable(r.out));
        const PdfDocument doc = PdfDocument::read(pdf);
        QCOMPARE(doc.pages, pages);
        QCOMPARE(doc.title, QString("Adressen"));
        const QStringList lines = doc.lineTexts(1);
        // value(0) gives an empty string when the page has no lines, which is what the empty-page
        // row expects.
        QCOMPARE(lines.value(0), first);
        if (!cityLine.isEmpty())
            QVERIFY2(lines.contains(cityLine), qPrintable(lines.join('|')));
    }

    void calibrationMovesTheBlocks()
    {
        writeCustomers(customerFile(1));
        QVERIFY(runClient({"--print-addresses", out("plain.pdf")}).exitCode == 0);
        // The [Print] offsets are given in millimetres: 4 to the right and -1.5 vertically.
        QVERIFY(runClient({"--print-addresses", out("moved.pdf")}, "[Print]\nOffsetX=4\nOffsetY=-1.5\n").exitCode == 0);
        const auto a = PdfDocument::read(out("plain.pdf")).line("Mr. John Name1");
        const auto b = PdfDocument::read(out("moved.pdf")).line("Mr. John Name1");
        QVERIFY(a && b);
        // The moved line must start 4 mm further along x, converted with kPtPerMm, within 0.07.
        QVERIFY(qAbs(b->xMin - a->xMin - 4 * testing::kPtPerMm) < 0.07);
        // A negative OffsetY gives a smaller yMin: b->yMin equals a->yMin minus 1.5 mm, within the
        // same tolerance.
        QVERIFY(qAbs(b->yMin - a->yMin + 1.5 * testing::kPtPerMm) < 0.07);
    }

    void listIntoAPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("German by default") << QStringList{} << "Kundenliste" << "Firmenname";
        QTest::newRow("English") << QStringList{"--language", "en"} << "Client list" << "Company";
    }

    void listIntoAPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        // 60 records need two pages of the list.
        writeCustomers(customerFile(60));
        const QString pdf = out("list.pdf");
        const testing::ClientRun r = runClient(QStringList{"--print-list", pdf} + options);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const PdfDocument doc = PdfDocument::read(pdf);
        QCOMPARE(doc.pages, 2);
        // The PDF title is the same for both languages; only the page heading and column captions
        // change.
        QCOMPARE(doc.title, QString("Listview Print"));
        // The heading is repeated on both pages and the column caption on page 2.
        QVERIFY(doc.line(title, 1) && doc.line(title, 2));
        QVERIFY(doc.word(caption, 2));
        // The footer uses day.month.year in both rows.
        QVERIFY(doc.line(QStringLiteral("Date: %1 Page: 2 / 2").arg(QDate::currentDate().toString("dd.MM.yyyy")), 2));
        // File order.
        QVERIFY(doc.word("Name1", 1) && doc.word("Name60", 2));
    }

    void refusedWithExitCode2_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // "@" is replaced by the output path in the test; messages quote the refused value.
        QTest::newRow("from abc") << QStringList{"--print-addresses", "@", "--from", "abc"} << "\"abc\"";
        QTest::newRow("from 0") << QStringList{"--print-addresses", "@", "--from", "0"} << "\"0\"";
        QTest::newRow("to negative") << QStringList{"--print-addresses", "@", "--to=-3"} << "\"-3\"";
        QTest::newRow("to 2.5") << QStringList{"--print-addresses", "@", "--to", "2.5"} << "\"2.5\"";
        // A range of 5 to 3 is refused in the language the layout implies: German by default,
        // English with uk.
        QTest::newRow("to below from") << QStringList{"--print-addresses", "@", "--from", "5", "--to", "3"}
                                       << "Ungültiger Druckbereich!";
        QTest::newRow("to below from, English") << QStringList{"--print-addresses", "@", "--from", "5", "--to", "3",
                                                               "--layout", "uk"}
                                                << "Invalid print range!";
        QTest::newRow("layout fr") << QStringList{"--print-addresses", "@", "--layout", "fr"} << "\"fr\"";
        QTest::newRow("language xx") << QStringList{"--print-list", "@", "--language", "xx"} << "\"xx\"";
        // --language is only accepted together with --print-list.
        QTest::newRow("language with addresses") << QStringList{"--print-addresses", "@", "--language", "en"}
                                                 << "--language";
        QTest::newRow("no file name") << QStringList{"--print-list"} << "--print-list needs";
        QTest::newRow("unknown option") << QStringList{"--print-list", "@", "--landscape"} << "\"--landscape\"";
        // "#" is replaced by m_dir, so the path names a folder that does not exist below it.
        QTest::newRow("folder that takes no file") << QStringList{"--print-list", "#/none/x.pdf"} << "none/x.pdf";
    }

    void refusedWithExitCode2()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        writeCustomers(customerFile(3));
        const QString pdf = out("refused.pdf");
        for (QString& a : arguments)
            a.replace("@", pdf).replace("#", m_dir.path());
        message.replace("#", m_dir.path());
        const testing::ClientRun r = runClient(arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
        // Neither the PDF nor a hidden file starting with ".refused.pdf" may be left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({"refused.pdf", ".refused.pdf*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void refusesTheProgramsOwnFiles_data()
    {
        // "data/" stands for the data folder, "link/" for a symbolic link to
        // it, "lists/" for the mail list folder.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("option");
        QTest::newRow("the customer file") << "data/clients.csv" << QStringList{"--print-list"};
        QTest::newRow("through a link") << "link/clients.csv" << QStringList{"--print-list"};
        QTest::newRow("a product file") << "data/12product.dat" << QStringList{"--print-addresses"};
        QTest::newRow("the stored range") << "data/lastprint.dat" << QStringList{"--print-addresses"};
        QTest::newRow("the lock") << "data/tmp.acc" << QStringList{"--print-list"};
        QTest::newRow("a recipient list") << "lists/sendlist.csv" << QStringList{"--print-list"};
        QTest::newRow("a new file that is not a PDF") << "data/notes.txt" << QStringList{"--print-list"};
    }
    void refusesTheProgramsOwnFiles()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, option);
        writeCustomers(customerFile(3));
        const QString data = m_user + "ktxcstdat/";
        // Each program file gets known content, so the test can prove a refused run left it
        // unchanged.
        for (const char* name : {"12product.dat", "lastprint.dat", "tmp.acc"})
            testing::writeBytes(data + name, "kept\r\n");
        testing::writeBytes(m_user + "amdata/sendlist.csv", "kept\r\n");
        // Removes the link made by an earlier row, since QFile::link fails when the name already
        // exists.
        QFile::remove(m_dir.filePath("link"));
        QVERIFY(QFile::link(data, m_dir.filePath("link")));
        // Turns the placeholders into real paths below the user folder or through the link.
        const QString path = output.replace("data/", data).replace("link/", m_dir.filePath("link/"))
                                 .replace("lists/", m_user + "amdata/");
        // For a file that does not exist yet, such as notes.txt, the expected result after the run
        // is still no file.
        const QByteArray before = QFileInfo::exists(path) ? testing::readBytes(path) : QByteArray();
        const testing::ClientRun r = runClient(option << path);
        QCOMPARE(r.exitCode, 2);
        // The message names the path and asks for a .pdf file.
        QVERIFY2(r.err.contains(".pdf") && r.err.contains(path), qPrintable(r.err));
        QCOMPARE(QFileInfo::exists(path) ? testing::readBytes(path) : QByteArray(), before);
        // A PDF file in the data folder is fine.
        QCOMPARE(runClient({"--print-list", data + "list.pdf"}).exitCode, 0);
    }

    void customerFileMissingOrEmpty()
    {
        // No clients.csv exists yet, because init only creates the folder.
        const QString pdf = out("none.pdf");
        testing::ClientRun r = runClient({"--print-list", pdf});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("clients.csv"), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));

        writeCustomers({});
        r = runClient({"--print-addresses", pdf});
        QCOMPARE(r.exitCode, 2);
        // An empty file gives no address blocks; the message is German by default and English with
        // the us layout.
        QVERIFY2(r.err.contains("Keine Daten!"), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
        r = runClient({"--print-addresses", pdf, "--layout", "us"});
        QVERIFY2(r.err.contains("No data!"), qPrintable(r.err));

        // The list of an empty file is one empty page.
        r = runClient({"--print-list", pdf});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(PdfDocument::read(pdf).pages, 1);
    }

    void shortLinesAndHugeFields()
    {
        // Records with missing fields, and a field of a megabyte.
        QByteArray bytes = customerFile(2);
        // Record 3 has only three fields, followed by an empty line.
        bytes += "3;1.1.2024;Herr\r\n\r\n";
        // The name of record 5 is 1 << 20 bytes, one MiB of 'M'.
        bytes += "5;1.1.2024;Herr;" + QByteArray(1 << 20, 'M') + ";Otto;;;Weg;1;D;1;Ort\r\n";
        writeCustomers(bytes);
        const testing::ClientRun list = runClient({"--print-list", out("huge-list.pdf")});
        QVERIFY2(list.exitCode == 0, qPrintable(list.err));
        const testing::ClientRun blocks = runClient({"--print-addresses", out("huge-blocks.pdf")});
        QVERIFY2(blocks.exitCode == 0, qPrintable(blocks.err));
        // The huge field is cut where the page ends; the files stay small.
        QVERIFY(QFileInfo(out("huge-list.pdf")).size() < 200000);
        QVERIFY(QFileInfo(out("huge-blocks.pdf")).size() < 200000);
        const QStringList lines = PdfDocument::read(out("huge-blocks.pdf")).lineTexts(1);
        // The record with only a title still yields a block on page 1, with a "Herr" line and a
        // bare "-" line.
        QVERIFY2(lines.contains("Herr") && lines.contains("-"), qPrintable(lines.join('|').left(300)));
    }
};

KTX_TEST_MAIN(CommandLinePrintingTest)
} // namespace tst_command_line_printing

#include "tst_command_line_printing.moc"
