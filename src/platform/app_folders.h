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
// The folder of the running executable (KTXCLIENT_APP_DIR replaces it).
QString applicationFolder();
QString applicationFilePath();

// Takes --user-dir DIR and --common-dir DIR (also --opt=DIR) out of the
// arguments; returns the arguments left over.
QStringList applyCommandLine(const QStringList& arguments);
void setUserAppData(const QString& folder);
void setCommonAppData(const QString& folder);

QString withSeparator(const QString& folder);

} // namespace platform::folders
