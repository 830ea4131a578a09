#pragma once
// Starting the separate installer program "ktxclient-installer" in the
// application folder, to look for an update or to remove a file the program
// may not overwrite itself.
//
// The installer gets six arguments: edition word, the program's version
// ("a.b.c.d" or "Not available"), the program file's name, language digit,
// a file for the verb (or ""), the verb ("del" or ""). Each is one argument,
// so blanks in a path cannot split it. The trimmed form (main window) leaves
// trailing empty arguments out; the untrimmed form (mail window) keeps all six.
//
// Without root rights and with pkexec on PATH, the installer runs through
// pkexec so that it can ask for administrator rights. The program does not
// wait for it; when it cannot be started, or pkexec reports that the rights
// were refused, an error box says so. A still running installer outlives
// the program.
#include <QString>
#include <QStringList>

class QProcess;

namespace common {

// Filled only for the duration of one RemoveFileViaInstaller call; the mail
// window empties them whenever it is shown.
extern QString PendingInstallerFile;
extern QString PendingInstallerVerb;
void clearPendingInstallerRequest();

QString installerPath(); // application folder + "ktxclient-installer"

struct InstallerRequest {
    QString installer;    // path of the installer program
    QString editionWord;  // "ktxupdsw" main window, "zodizuz" mail window
    QString versionText;  // field 2
    QString appFileName;  // field 3
    QString languageDigit;
    QString file;         // field 5
    QString verb;         // field 6
    bool trimmed = true;
    QString elevator;     // pkexec's path, or "" to run the installer directly
};

struct InstallerCommand {
    QString program;
    QStringList arguments;
    QString commandLine; // the six fields joined by blanks (trimmed form: trimmed)
    bool elevated = false;
};

InstallerCommand buildInstallerCommand(const InstallerRequest& request);
// A request for this program: version and file name of the running program,
// the pending file and verb, the elevator this user needs.
InstallerRequest installerRequestFor(const QString& editionWord, const QString& languageDigit,
                                     bool trimmed);
// pkexec's path when not running as root and pkexec is on PATH, else "".
QString installerElevator();

// Starts the command and watches it; the error box speaks German for
// uiLanguage 0, English otherwise. Returns the running process (it deletes
// itself once it has finished or failed to start).
QProcess* startInstaller(const InstallerCommand& command, int uiLanguage);
// Installers started and not yet finished (or not yet cleaned up).
int runningInstallerCount();

// uiLanguage -1: the language of the error box follows languageDigit.
void RunInstaller(const QString& editionWord, const QString& languageDigit, bool trimmed,
                  int uiLanguage = -1);
// The update command: the installer looks for an update; without an
// installer program (a system package brings none) a message says that
// updates come with the system's package manager.
void checkForUpdates(const QString& editionWord, const QString& languageDigit, bool trimmed, int uiLanguage);
void RemoveFileViaInstaller(const QString& editionWord, const QString& languageDigit,
                            const QString& path, int uiLanguage = -1);

} // namespace common
