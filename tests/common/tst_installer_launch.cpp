/*
 * Tests how the program builds and starts its external installer. buildInstallerCommand turns an
 * InstallerRequest into a program, its arguments and a display command line. installerRequestFor
 * fills a request from this executable and the pending file and verb globals. RunInstaller,
 * RemoveFileViaInstaller and startInstaller start shell scripts and show an error box on failure.
 * The slots share the application folder override, the pending globals and runningInstallerCount,
 * which cleanup waits to reach zero, while the HiddenPath member keeps pkexec out of reach.
 * installerOutlivesTheProgram runs this same binary again as a child that runs only
 * childStartsInstallerAndExits.
 */
#include "test_env.h"

#include "scripted_dialogs.h"
#include "shell_scripts.h"

#include "common/installer_launch.h"
#include "common/record_fields.h"
#include "platform/app_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace tst_installer_launch {

using namespace common;
using platform::MsgKind;

namespace {

// The digit "1" chooses the English text and "0" the German one, unless a UI language is passed as
// well (see the rows of installerThatCannotStartShowsTheBox).
const QString kEnglishError = QStringLiteral("Could not run online update or aborted by user!");
const QString kGermanError =
    QStringLiteral("Online Update konnte nicht gestartet werden oder vom Benutzer abgebrochen!");

// An installer that writes each argument it gets as "[arg]" on a line of args.txt.
void writeRecordingInstaller(const QString& folder)
{
    // The script writes to a temporary file and then renames it, so args.txt only ever appears
    // complete and a test polling for it never reads half a file.
    testing::writeShellScript(folder + QStringLiteral("/ktxclient-installer"),
                              "out=\"$(dirname \"$0\")/args.txt\"\n"
                              "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out.tmp\"\n"
                              "mv \"$out.tmp\" \"$out\"\n");
}

QStringList recordedArguments(const QString& folder)
{
    // Empty lines are skipped, but an empty argument still appears as "[]", since the brackets
    // keep it visible.
    return QString::fromUtf8(testing::readBytes(folder + QStringLiteral("/args.txt")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestInstallerLaunch : public QObject {
    Q_OBJECT

    // Never reach a real pkexec, whoever runs the test.
    testing::HiddenPath m_hiddenPath;

private slots:
    void cleanup()
    {
        // In the child run the installer is meant to outlive the test, so the wait for zero
        // running installers only happens in the parent.
        if (qEnvironmentVariableIsEmpty("KTX_INSTALLER_CHILD"))
            QTRY_COMPARE(runningInstallerCount(), 0);
        // Clears any folder override a slot set, before the next slot runs.
        platform::folders::overrideApplicationFolder({});
    }

    void command_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("digit");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<QString>("elevator");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("commandLine");

        const QString installer = QStringLiteral("/opt/ktx/ktxclient-installer");
        // The arguments are the edition word, the version text, the program file name and the
        // language digit, followed by the file and the verb. A trimmed request drops the empty
        // file and verb.
        QTest::newRow("main window update, English")
            << "ktxupdsw" << "2.1.0.14" << "1" << "" << "" << true << "" << installer
            << QStringList{"ktxupdsw", "2.1.0.14", "ktxclient", "1"}
            << "ktxupdsw 2.1.0.14 ktxclient 1";
        // Untrimmed, the empty file and verb stay as two empty arguments, which show as two
        // trailing blanks in the command line.
        QTest::newRow("mail window untrimmed")
            << "zodizuz" << "2.1.0.14" << "0" << "" << "" << false << "" << installer
            << QStringList{"zodizuz", "2.1.0.14", "ktxclient", "0", "", ""}
            << "zodizuz 2.1.0.14 ktxclient 0  ";
        // A version text with a blank in it stays one argument.
        QTest::newRow("no version")
            << "ktxupdsw" << "Not available" << "0" << "" << "" << true << "" << installer
            << QStringList{"ktxupdsw", "Not available", "ktxclient", "0"}
            << "ktxupdsw Not available ktxclient 0";
        // The path with a blank stays one argument. The command line is the arguments joined by
        // blanks, so it is for display and cannot be split back by a shell.
        QTest::newRow("del, path with blanks")
            << "ktxupdsw" << "1.0.0.1" << "0" << "/var/lib/ktx data/amdata/duvoruza.ini" << "del"
            << true << "" << installer
            << QStringList{"ktxupdsw", "1.0.0.1", "ktxclient", "0",
                           "/var/lib/ktx data/amdata/duvoruza.ini", "del"}
            << "ktxupdsw 1.0.0.1 ktxclient 0 /var/lib/ktx data/amdata/duvoruza.ini del";
        // With an elevator, the elevator becomes the program and the installer path becomes its
        // first argument. The command line still shows only the installer's own arguments.
        QTest::newRow("through pkexec")
            << "ktxupdsw" << "1.0.0.1" << "1" << "" << "" << true << "/usr/bin/pkexec"
            << "/usr/bin/pkexec"
            << QStringList{installer, "ktxupdsw", "1.0.0.1", "ktxclient", "1"}
            << "ktxupdsw 1.0.0.1 ktxclient 1";
    }
    void command()
    {
        QFETCH(QString, edition);
        QFETCH(QString, version);
        QFETCH(QString, digit);
        QFETCH(QString, file);
        QFETCH(QString, verb);
        QFETCH(bool, trimmed);
        QFETCH(QString, elevator);
        InstallerRequest request;
        request.installer = QStringLiteral("/opt/ktx/ktxclient-installer");
        request.editionWord = edition;
        request.versionText = version;
        request.appFileName = QStringLiteral("ktxclient");
        request.languageDigit = digit;
        request.file = file;
        request.verb = verb;
        request.trimmed = trimmed;
        request.elevator = elevator;
        const InstallerCommand command = buildInstallerCommand(request);
        QTEST(command.program, "program");
        QTEST(command.arguments, "arguments");
        QTEST(command.commandLine, "commandLine");
        // The command counts as elevated exactly when an elevator was given.
        QCOMPARE(command.elevated, !elevator.isEmpty());
    }

    void requestDescribesThisProgram()
    {
        QTemporaryDir dir;
        platform::folders::overrideApplicationFolder(dir.path());
        PendingInstallerFile = QStringLiteral("/x/y");
        PendingInstallerVerb = QStringLiteral("del");
        const InstallerRequest request = installerRequestFor(QStringLiteral("zodizuz"), QStringLiteral("0"), false);
        // The request holds its own copies, so clearing the globals right after the call leaves
        // request.file and request.verb as they were.
        clearPendingInstallerRequest();
        QCOMPARE(request.installer, dir.path() + QStringLiteral("/ktxclient-installer"));
        // The version text is whatever GetFileVersionString reports for this executable.
        QCOMPARE(request.versionText, GetFileVersionString(QCoreApplication::applicationFilePath()));
        QCOMPARE(request.appFileName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(request.file, QStringLiteral("/x/y"));
        QCOMPARE(request.verb, QStringLiteral("del"));
        QVERIFY(!request.trimmed);
        QCOMPARE(request.elevator, QString()); // no pkexec on PATH
    }

    void environmentDoesNotChooseTheInstaller()
    {
        // What runs through pkexec must not be chosen from outside.
        QTemporaryDir dir;
        writeRecordingInstaller(dir.path());
        // The variable points at a folder with a working recording installer. The checks below
        // show it is ignored: installerPath stays next to this executable, nothing runs and no
        // args.txt is written.
        qputenv("KTXCLIENT_APP_DIR", QFile::encodeName(dir.path()));
        testing::ScriptedDialogs dialogs;
        RunInstaller(QStringLiteral("ktxupdsw"), QStringLiteral("1"), true);
        qunsetenv("KTXCLIENT_APP_DIR");
        QCOMPARE(installerPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/ktxclient-installer"));
        QCOMPARE(runningInstallerCount(), 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("args.txt"))));
    }

    void fakeInstallerGetsTheDelRequest()
    {
        QTemporaryDir dir;
        writeRecordingInstaller(dir.path());
        platform::folders::overrideApplicationFolder(dir.path());
        testing::ScriptedDialogs dialogs;
        const QString target = QStringLiteral("/var/lib/ktx data/amdata/duvoruza.ini");
        // The file and the verb "del" travel through the pending globals, which are cleared by the
        // time the call returns, as the next two checks show.
        RemoveFileViaInstaller(QStringLiteral("zodizuz"), QStringLiteral("0"), target);
        QCOMPARE(PendingInstallerFile, QString());
        QCOMPARE(PendingInstallerVerb, QString());
        // The installer runs on its own, so the test polls until args.txt appears.
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("args.txt"))));
        const QString version = GetFileVersionString(QCoreApplication::applicationFilePath());
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(recordedArguments(dir.path()),
                 (QStringList{"[zodizuz]", "[" + version + "]", "[" + program + "]", "[0]", "[" + target + "]",
                              "[del]"}));
        QTRY_COMPARE(runningInstallerCount(), 0);
        // A successful start shows no box.
        QVERIFY(dialogs.asked().isEmpty());
    }

    void missingInstallerDoesNothing()
    {
        QTemporaryDir dir;
        platform::folders::overrideApplicationFolder(dir.path());
        testing::ScriptedDialogs dialogs; // any box fails the test
        // With no installer file in the folder, nothing is started and no box is shown.
        RunInstaller(QStringLiteral("ktxupdsw"), QStringLiteral("1"), true);
        QCOMPARE(runningInstallerCount(), 0);
    }

    void installerThatCannotStartShowsTheBox_data()
    {
        QTest::addColumn<QString>("digit");
        QTest::addColumn<int>("uiLanguage");
        QTest::addColumn<QString>("text");
        // A UI language of -1 leaves the choice to the digit. The last row gives 1 with digit "0"
        // and still expects English.
        QTest::newRow("English") << "1" << -1 << kEnglishError;
        QTest::newRow("German") << "0" << -1 << kGermanError;
        QTest::newRow("English mail window") << "0" << 1 << kEnglishError;
    }
    void installerThatCannotStartShowsTheBox()
    {
        QFETCH(QString, digit);
        QFETCH(int, uiLanguage);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // Not executable: not even root may start it.
        testing::writeShellScript(dir.filePath(QStringLiteral("ktxclient-installer")), "exit 0\n", false);
        platform::folders::overrideApplicationFolder(dir.path());
        testing::ScriptedDialogs dialogs;
        dialogs.expectMessage(MsgKind::Error, text);
        RunInstaller(QStringLiteral("ktxupdsw"), digit, true, uiLanguage);
        // The box may only come after RunInstaller returns, so the test waits until the expected
        // message has been used.
        QTRY_COMPARE(dialogs.pending(), 0);
    }

    void elevatorExitCodes_data()
    {
        QTest::addColumn<bool>("elevated");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("box");
        // With an elevator, exit codes 126 and 127 count as pkexec not running the installer and
        // show the box. Any other code, and any code from an installer started directly, shows
        // none.
        QTest::newRow("pkexec dismissed") << true << 126 << true;
        QTest::newRow("pkexec not authorised") << true << 127 << true;
        QTest::newRow("pkexec ran it") << true << 0 << false;
        QTest::newRow("installer's own failure") << true << 1 << false;
        QTest::newRow("direct installer 126") << false << 126 << false;
    }
    void elevatorExitCodes()
    {
        QFETCH(bool, elevated);
        QFETCH(int, exitCode);
        QFETCH(bool, box);
        QTemporaryDir dir;
        const QString fake = dir.filePath(QStringLiteral("fake-pkexec"));
        testing::writeShellScript(fake, "exit " + QByteArray::number(exitCode) + "\n");
        InstallerRequest request;
        request.installer = fake;
        request.editionWord = QStringLiteral("ktxupdsw");
        // The same script serves as both elevator and installer, so only its exit code decides the
        // outcome.
        request.elevator = elevated ? fake : QString();
        testing::ScriptedDialogs dialogs;
        if (box)
            dialogs.expectMessage(MsgKind::Error, kGermanError);
        // Language 0 chooses the German text, which is the one the box rows expect.
        startInstaller(buildInstallerCommand(request), 0);
        QTRY_COMPARE(runningInstallerCount(), 0);
        QCOMPARE(dialogs.pending(), 0);
    }

    // Run as a child by installerOutlivesTheProgram.
    void childStartsInstallerAndExits()
    {
        // Only installerOutlivesTheProgram sets this variable, for its child.
        const QString folder = qEnvironmentVariable("KTX_INSTALLER_CHILD");
        if (folder.isEmpty())
            QSKIP("runs only as the child of installerOutlivesTheProgram");
        platform::folders::overrideApplicationFolder(folder);
        RunInstaller(QStringLiteral("ktxupdsw"), QStringLiteral("1"), true);
        // The installer still counts as running when this slot ends. The child process then exits
        // while the script is still sleeping.
        QCOMPARE(runningInstallerCount(), 1);
    }

    void installerOutlivesTheProgram()
    {
        QTemporaryDir dir;
        // The script sleeps for 2 seconds before it writes done.txt, so it is still running when
        // the child finishes.
        testing::writeShellScript(dir.filePath(QStringLiteral("ktxclient-installer")),
                                  "sleep 2\necho done > \"$(dirname \"$0\")/done.txt\"\n");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KTX_INSTALLER_CHILD"), dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Starts this test binary again with only the child slot, and the variable gives it the
        // folder to use.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childStartsInstallerAndExits")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // done.txt is not there yet, which shows the child exited without waiting for the
        // installer.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("done.txt"))));
        // The file appearing later shows the installer was not ended together with the child.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("done.txt"))), 10000);
    }
};

KTX_TEST_MAIN(TestInstallerLaunch)
} // namespace tst_installer_launch

#include "tst_installer_launch.moc"
