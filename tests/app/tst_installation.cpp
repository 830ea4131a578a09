// The installed program: `cmake --install` puts the program, its help, the
// desktop entry, the icons and the AppStream metadata in their standard
// places; the desktop's own checkers accept the entry and the metadata; the
// installed program finds its help and starts.
#include "platform/app_folders.h"
#include "test_env.h"

#include "app/help_pages.h"
#include "app/install_dirs.h"
#include "platform/help.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tst_installation {

namespace {

// The result of one external command. exitCode stays -1 when the program does not start, runs too
// long or crashes; output holds standard output and standard error together.
struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merging the two channels puts the tool's complaints into output, which the failure messages
    // print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // The program gets up to 60 s to start and 300 s to finish. If either wait fails, the default
    // Run (-1 and no output) is returned.
    if (!process.waitForStarted(60000) || !process.waitForFinished(300000))
        return result;
    // A crash gives -1, so it can never look like the success code 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

QString tool(const char* name)
{
    // Searches PATH for the tool. An empty result is returned, and callers fail on it; the warning
    // names the script that installs the tool.
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qWarning("%s is missing: scripts/install-deps.sh installs it", name);
    return path;
}

} // namespace

class TestInstallation : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;
    // The prefix's share folder with a trailing slash, so later paths are appended to it without a
    // separator.
    QString m_share;

private slots:
    // Runs once before all tests: cmake installs the build tree into the temporary prefix, and
    // every later test checks what this step put there.
    void initTestCase()
    {
        const Run install = run(QStringLiteral(KTX_CMAKE_COMMAND),
                                {"--install", KTX_BINARY_DIR, "--prefix", m_prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        m_share = m_prefix.path() + "/share/";
    }
    void cleanup() { platform::folders::overrideApplicationFolder(QString()); }

    void filesInTheirPlaces_data()
    {
        QTest::addColumn<QString>("file");
        const QString id = QStringLiteral(KTX_APP_ID);
        QTest::newRow("program") << "bin/ktxclient";
        QTest::newRow("desktop entry") << "share/applications/" + id + ".desktop";
        QTest::newRow("metadata") << "share/metainfo/" + id + ".metainfo.xml";
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/" + id + ".svg";
        // arg(size) fills both %1 places and arg(id) fills %2. For 48 this gives
        // "share/icons/hicolor/48x48/apps/<id>.png".
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString("icon %1").arg(size)))
                << QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
        QTest::newRow("German help") << "share/ktxclient/help/de/index.html";
        QTest::newRow("English help") << "share/ktxclient/help/en/index.html";
        QTest::newRow("help style") << "share/ktxclient/help/help.css";
    }
    void filesInTheirPlaces()
    {
        QFETCH(QString, file);
        // isFile() makes a folder of the same name count as missing.
        QVERIFY2(QFileInfo(m_prefix.path() + "/" + file).isFile(), qPrintable(file));
    }

    void desktopEntryIsValid()
    {
        const QString validate = tool("desktop-file-validate");
        QVERIFY(!validate.isEmpty());
        const QString entry = m_share + "applications/" KTX_APP_ID ".desktop";
        const Run checked = run(validate, {entry});
        // The validator must exit with 0 and print nothing, so warnings fail the test as well.
        QVERIFY2(checked.exitCode == 0 && checked.output.trimmed().isEmpty(), qPrintable(checked.output));
        const QString text = QString::fromUtf8(testing::readBytes(entry));
        // The newlines around each line check its whole value, so a line such as "Exec=ktxclient
        // --x" would not pass.
        QVERIFY(text.contains("\nExec=ktxclient\n"));
        QVERIFY(text.contains("\nIcon=" KTX_APP_ID "\n"));
    }

    void metadataIsValid()
    {
        const QString appstream = tool("appstreamcli");
        QVERIFY(!appstream.isEmpty());
        // --no-net keeps the check offline. Only the exit code decides the result.
        const Run checked = run(appstream, {"validate", "--no-net", "--pedantic",
                                            m_share + "metainfo/" KTX_APP_ID ".metainfo.xml"});
        QVERIFY2(checked.exitCode == 0, qPrintable(checked.output));
    }

    void installedProgramFindsItsHelpAndStarts()
    {
        // As the installed program looks for its help: beside its folder.
        platform::folders::overrideApplicationFolder(m_prefix.path() + "/bin/");
        for (const int language : {0, 1}) {
            const app::HelpPage page = app::findHelpPage(platform::helpcontext::CustomerList, language);
            QVERIFY2(page.found(), qPrintable(page.tried));
            // The path is cleaned first because the lookup may return it with ".." steps from bin.
            QVERIFY(QDir::cleanPath(page.path).startsWith(m_share + "ktxclient/help/"));
        }
        const Run version = run(m_prefix.path() + "/bin/ktxclient", {"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.output.contains(QStringLiteral("ktxclient")));
    }
};

KTX_TEST_MAIN(TestInstallation)
} // namespace tst_installation

#include "tst_installation.moc"
