// ktxclient --opt-out, --opt-in and --list-opt-outs, run as a script runs
// them, without a display.
#include "client_process.h"
#include "test_env.h"

#include "mailing/opt_out_list.h"

#include <QDate>
#include <QDir>

namespace tst_command_line_opt_out {

// Runs the client as a separate process with its own user folder and checks output, exit code and
// the list file.
class CommandLineOptOutTest : public QObject {
    Q_OBJECT

    QString m_user;

    // Every run points the client at m_user, so runs in one test share the same list file.
    testing::ClientRun run(const QStringList& arguments)
    {
        return testing::runClientWithoutDisplay(QStringList{"--user-dir", m_user} + arguments);
    }
    // m_user ends with a slash, so this is m_user followed by amdata/optout.txt.
    QString listFile() const { return m_user + "amdata/optout.txt"; }

private slots:
    void init()
    {
        // Each test function gets its own folder below the isolated home.
        m_user = testing::isolatedHome().root() + "/" + QTest::currentTestFunction() + "/user/";
        // Removes what an earlier run left, so each test starts without a list file and without
        // its folder.
        QDir(m_user).removeRecursively();
    }

    void outAndBackIn()
    {
        // The list and its folder are made by the first address.
        testing::ClientRun r = run({"--opt-out", "Anna@Example.org"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("Anna@Example.org opted out"), qPrintable(r.out));
        // The --opt-out=value form works too, and case is ignored when matching, so this spelling
        // counts as a duplicate.
        r = run({"--opt-out=anna@example.ORG"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("already on the opt-out list"), qPrintable(r.out));
        QVERIFY(run({"--opt-out", "olaf@example.org"}).exitCode == 0);

        r = run({"--list-opt-outs"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(r.out, QString("Anna@Example.org\t%1\nolaf@example.org\t%1\n").arg(today));

        // Leading and trailing spaces and case are ignored on opt-in as well.
        r = run({"--opt-in", " ANNA@example.org "});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("taken off the opt-out list"), qPrintable(r.out));
        r = run({"--opt-in", "anna@example.org"});
        QVERIFY2(r.out.contains("was not on the opt-out list"), qPrintable(r.out));
        QCOMPARE(run({"--list-opt-outs"}).out, QString("olaf@example.org\t%1\n").arg(today));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // in standard error
        // Only one plain address is accepted; a comma-separated pair is refused as a whole.
        QTest::newRow("not an address") << QStringList{"--opt-out", "anna"} << "is not an e-mail address";
        QTest::newRow("two addresses") << QStringList{"--opt-out", "a@x.de,b@x.de"} << "is not an e-mail address";
        QTest::newRow("no address") << QStringList{"--opt-out"} << "usage:";
        QTest::newRow("two commands") << QStringList{"--opt-in", "a@x.de", "--list-opt-outs"} << "usage:";
        QTest::newRow("unknown option") << QStringList{"--list-opt-outs", "--all"} << "usage:";
        // Made unreadable in refused() by putting a folder where the list file should be.
        QTest::newRow("unreadable list") << QStringList{"--list-opt-outs"} << "error:";
    }

    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        if (QByteArray(QTest::currentDataTag()) == "unreadable list")
            QDir().mkpath(listFile()); // a folder where the file should be
        const testing::ClientRun r = run(arguments);
        // Every refusal, whether usage or error, ends with exit code 2.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        // A refused command creates no list file; the unreadable case is skipped because its path
        // is a folder.
        if (QByteArray(QTest::currentDataTag()) != "unreadable list")
            QVERIFY(!QFile::exists(listFile()));
    }
};

KTX_TEST_MAIN(CommandLineOptOutTest)
} // namespace tst_command_line_opt_out

#include "tst_command_line_opt_out.moc"
