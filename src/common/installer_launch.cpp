/*
 * Launches the separate installer program and lets it run on its own. A call goes from
 * RunInstaller to installerRequestFor, which collects the version, file name, pending file and
 * verb, and elevator. buildInstallerCommand then forms the arguments with an optional pkexec
 * prefix, and startInstaller runs a QProcess under a parent that is never deleted. The pending
 * file and verb are globals: RemoveFileViaInstaller fills them, installerRequestFor reads them,
 * and they are emptied again when RemoveFileViaInstaller returns.
 */
#include "common/installer_launch.h"

#include "common/record_fields.h"
#include "common/trimmed.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace common {

QString PendingInstallerFile;
QString PendingInstallerVerb;

namespace {

// pkexec's own exit codes: the operator dismissed or failed the
// authentication, or pkexec could not run the program.
bool elevationRefused(int exitCode)
{
    // Only these two codes count. Any other exit code is the installer's own result and shows no
    // error box.
    return exitCode == 126 || exitCode == 127;
}

// The parent of every running installer. Never deleted: deleting a QProcess
// kills its program, and the installer must outlive this program.
QObject& runningInstallers()
{
    // Created on first use and never freed, so every started QProcess stays parented to it.
    static QObject* holder = new QObject;
    return *holder;
}

void showStartFailure(int uiLanguage)
{
    platform::dialogs().error(
        uiLanguage == 0
            ? QStringLiteral("Online Update konnte nicht gestartet werden oder vom Benutzer abgebrochen!")
            : QStringLiteral("Could not run online update or aborted by user!"));
}

} // namespace

void clearPendingInstallerRequest()
{
    PendingInstallerFile.clear();
    PendingInstallerVerb.clear();
}

QString installerPath()
{
    return platform::folders::applicationFolder() + QStringLiteral("ktxclient-installer");
}

InstallerCommand buildInstallerCommand(const InstallerRequest& request)
{
    // The six fields in the installer's argument order.
    QStringList fields{request.editionWord, request.versionText, request.appFileName,
                       request.languageDigit, request.file, request.verb};
    InstallerCommand command;
    command.commandLine = fields.join(QLatin1Char(' '));
    if (request.trimmed) {
        // trimmed removes codes up to 32 at both ends of the joined line.
        command.commandLine = trimmed(command.commandLine);
        // Only trailing empty fields go. With file and verb both empty, the trimmed form passes
        // four arguments and the untrimmed form six, while an empty field before a non-empty one
        // stays as an empty argument.
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
    }
    // An absolute path, so the argument does not depend on the working directory.
    const QString installer = QFileInfo(request.installer).absoluteFilePath();
    command.elevated = !request.elevator.isEmpty();
    if (command.elevated) {
        command.program = request.elevator;
        // pkexec gets the installer as its first argument, followed by the fields.
        command.arguments = QStringList{installer} + fields;
    } else {
        command.program = installer;
        command.arguments = fields;
    }
    return command;
}

QString installerElevator()
{
    // An effective user id of 0 means the program already has root rights, so no elevation is
    // needed.
    if (::geteuid() == 0)
        return {};
    // findExecutable returns "" when pkexec is not on PATH; the installer then runs directly.
    return QStandardPaths::findExecutable(QStringLiteral("pkexec"));
}

InstallerRequest installerRequestFor(const QString& editionWord, const QString& languageDigit,
                                     bool trimmed)
{
    const QString appFile = platform::folders::applicationFilePath();
    InstallerRequest request;
    request.installer = installerPath();
    request.editionWord = editionWord;
    request.versionText = GetFileVersionString(appFile);
    request.appFileName = QFileInfo(appFile).fileName();
    request.languageDigit = languageDigit;
    request.file = PendingInstallerFile;
    request.verb = PendingInstallerVerb;
    request.trimmed = trimmed;
    request.elevator = installerElevator();
    return request;
}

int runningInstallerCount()
{
    // Counts children of the holder; a finished process still counts until deleteLater has run in
    // the event loop.
    return int(runningInstallers().children().size());
}

QProcess* startInstaller(const InstallerCommand& command, int uiLanguage)
{
    // Deletes itself once the installer has finished.
    auto* process = new QProcess(&runningInstallers());
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    // No pipes to us, so the installer does not die of a broken pipe when we exit first.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);

    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, uiLanguage](QProcess::ProcessError error) {
                         // Other errors, such as a crash or a read or write error, are followed by
                         // finished(), which cleans up. FailedToStart brings no finished(), so the
                         // process is deleted here.
                         if (error != QProcess::FailedToStart)
                             return; // a crash also ends in finished()
                         showStartFailure(uiLanguage);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, uiLanguage, elevated = command.elevated](int exitCode,
                                                                        QProcess::ExitStatus status) {
                         // Only elevated runs check the code, because 126 or 127 from a directly
                         // started installer is the installer's own result.
                         if (elevated && status == QProcess::NormalExit && elevationRefused(exitCode))
                             showStartFailure(uiLanguage);
                         process->deleteLater();
                     });
    // start returns at once without waiting; a failure arrives later through errorOccurred.
    process->start();
    return process;
}

void RunInstaller(const QString& editionWord, const QString& languageDigit, bool trimmed,
                  int uiLanguage)
{
    // Without the installer program nothing happens, and no error box is shown.
    if (!platform::fileExists(installerPath()))
        return;
    const InstallerRequest request = installerRequestFor(editionWord, languageDigit, trimmed);
    if (uiLanguage < 0)
        uiLanguage = common::trimmed(languageDigit) == QLatin1String("0") ? 0 : 1;
    startInstaller(buildInstallerCommand(request), uiLanguage);
}

void checkForUpdates(const QString& editionWord, const QString& languageDigit, bool trimmed, int uiLanguage)
{
    // RunInstaller checks for the program again; only when it is missing does the information
    // message appear instead.
    if (platform::fileExists(installerPath())) {
        RunInstaller(editionWord, languageDigit, trimmed, uiLanguage);
        return;
    }
    const bool de = uiLanguage == 0;
    platform::dialogs().message(
        platform::MsgKind::Information,
        de ? QStringLiteral("Nach Updates suchen") : QStringLiteral("Check for updates"),
        de ? QStringLiteral("Dieses Programm wird mit der Paketverwaltung des Systems aktualisiert, zum Beispiel "
                            "mit der Aktualisierungsverwaltung oder mit „sudo apt update && sudo apt upgrade“.")
           : QStringLiteral("This program is updated with the system's package manager, for example the software "
                            "updater or \"sudo apt update && sudo apt upgrade\"."),
        platform::MsgButtons::Ok);
}

void RemoveFileViaInstaller(const QString& editionWord, const QString& languageDigit,
                            const QString& path, int uiLanguage)
{
    // The destructor clears the globals on every way out of this function, including an exception
    // from RunInstaller.
    struct ClearOnExit {
        ~ClearOnExit() { clearPendingInstallerRequest(); }
    } clearOnExit;
    PendingInstallerFile = path;
    PendingInstallerVerb = QStringLiteral("del");
    // With a file and a verb all six fields are filled, so both forms agree.
    RunInstaller(editionWord, languageDigit, false, uiLanguage);
}

} // namespace common
