#pragma once
// Backup and restore of the data folder: which files go, and copying them.
//
// A backup copies every file directly in the data folder (no sub-folders)
// into the backup folder; a restore copies back only the data files, those
// whose name ends in ".csv" or ".dat" exactly (lower case), so neither the
// lock file nor backup.inf of the backup replace the live ones.
//
// Each copy goes to a temporary file in the target folder and is renamed
// over the old file only when complete, so a full disk or a crash never
// leaves a half-copied customer file; a failed copy leaves the old file.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace settings {

// The names of the regular files directly in a folder (a pipe or socket
// there would hang a copy), sorted by name; empty when the folder does not
// exist.
QStringList filesInFolder(const QString& folder);

// Whether a restore copies the file back: ".csv" or ".dat", lower case.
bool isRestorableFile(const QString& name);

// Copies one file, replacing the target atomically. Throws FileError.
void copyFileAtomically(const QString& source, const QString& target);

// Called after each file that moves the progress: its position in the
// listing (1, 2, ...) and the number of files listed.
using CopyProgress = std::function<void(int position, int total)>;

struct CopyResult {
    QStringList copied;
    QStringList failed; // names of the files that could not be copied
};

// Copies `names` from the folder `from` into the folder `to` (both ending
// with '/'); a failure is noted and the next file still copied.
CopyResult copyFiles(const QString& from, const QString& to, const QStringList& names,
                     const CopyProgress& progress = {});

// Restore: the listed files of the backup folder that are data files. The
// progress counts positions in the whole listing.
CopyResult restoreFiles(const QString& backupFolder, const QString& dataFolder,
                        const CopyProgress& progress = {});

// The files of a listing that a restore copies back.
QStringList restorableFiles(const QStringList& names);

// When a file was last changed; invalid when there is no such file.
QDateTime fileTime(const QString& path);

// Before a restore or backup replaces files: copies those of `names` that
// exist in `folder` into a new folder "replaced-<date>-<time>" inside it.
// Returns that folder (ending with '/'), or "" when none of them exists.
// Throws FileError when one cannot be kept; then nothing may be replaced.
QString keepReplacedFiles(const QString& folder, const QStringList& names, const QDateTime& now);

} // namespace settings
