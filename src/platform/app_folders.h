#pragma once
// Where the program keeps its files.
//
//  per-user folder:  $XDG_DATA_HOME (normally ~/.local/share/)
//  all-users folder: /var/lib/ktxclient/ when it exists and this user may write
//                    there, else the per-user folder
//
// Both can be replaced, for a shared drive or for tests, by the environment
// variables KTXCLIENT_USER_DIR and KTXCLIENT_COMMON_DIR or by the command-line
// options --user-dir and --common-dir (which win). Every path returned ends
// with '/'.
#include <QString>
#include <QStringList>

namespace platform::folders {

QString userAppData();
QString commonAppData();
// True when the all-users folder is a folder of its own, not the per-user
// folder it falls back to.
bool commonIsSeparate();
// The folder of the running executable, where the installer and the help
// files are. Nothing from outside (environment, command line) moves it: the
// installer may run with administrator rights.
QString applicationFolder();
QString applicationFilePath();
// For tests, which are not installed beside an installer: replaces the
// folder for this process; an empty text restores it.
void overrideApplicationFolder(const QString& folder);

// Takes --user-dir DIR and --common-dir DIR (also --opt=DIR) out of the
// arguments; returns the arguments left over.
QStringList applyCommandLine(const QStringList& arguments);
void setUserAppData(const QString& folder);
void setCommonAppData(const QString& folder);

QString withSeparator(const QString& folder);

} // namespace platform::folders
