#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// A write goes to an unnamed file in the target's folder (O_TMPFILE), is
// flushed to disk, and only then gets a name, which is at once renamed over
// the target. A crash, a kill or a full disk leaves either the old or the new
// file, never a half-written one, and no temporary file either. File systems
// without unnamed files get a hidden named one (".name.XXXXXX"), locked
// (flock) while it is written; what a crash leaves of those is removed by
// removeLeftoverTemporaries() at the next start.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// When a new file reaches the disk: at once, or with the next
// flushFileSystem() (many small files written in one go, each flush costing
// milliseconds).
enum class Flush { Now, Later };

class AtomicFileWriter {
public:
    // mode: permission bits for the new file regardless of the umask; without
    // it an existing file keeps its bits and a new one gets 0666 minus umask.
    explicit AtomicFileWriter(const QString& path, std::optional<unsigned> mode = std::nullopt);
    ~AtomicFileWriter(); // removes the temporary file unless committed
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Gives the file to a group with read and write rights for it (0660),
    // before anything is written. False, and the file stays private to its
    // owner (0600), when this user cannot give files to that group.
    bool shareWithGroup(unsigned groupId);

    // Both throw FileError; after one failure every later call throws it
    // again, so a commit never follows a lost write quietly. A commit whose
    // rename took place but whose folder could not be flushed afterwards
    // throws too (the file is in place, but a crash could undo that).
    // Flush::Later still replaces the file in one step, but leaves flushing
    // file and folder to a later flushFileSystem().
    void write(QByteArrayView data);
    void commit(Flush flush = Flush::Now);

private:
    void flushBuffer();
    void fail(int err);

    QString m_path;
    QByteArray m_target; // resolved target path, local 8-bit
    QByteArray m_temp;   // the temporary's name; empty while it has none
    QByteArray m_buffer;
    int m_fd = -1;
    int m_failure = 0; // errno of the first failure; 0 while none
    bool m_committed = false;
};

void writeFileAtomically(const QString& path, QByteArrayView data,
                         std::optional<unsigned> mode = std::nullopt, Flush flush = Flush::Now);


// Creates a file with these bytes, flushed to disk, only if nothing is at the
// path yet, in one atomic step: the complete unnamed file is linked in place
// (where unnamed files are missing: O_CREAT | O_EXCL, and a half-written file
// is removed again). False when something is there; FileError otherwise.
bool createFileExclusively(const QString& path, QByteArrayView data, Flush flush = Flush::Now);

// Puts everything written to the file system that holds the path on disk
// (syncfs). Throws FileError.
void flushFileSystem(const QString& path);

// Removes what interrupted writes left in a folder: hidden temporary files
// ".<name>.XXXXXX" (X a letter or digit) that no running writer holds locked
// and that have not changed for a minute, so that a write still under way in
// another running copy is never touched. Returns how many were removed.
int removeLeftoverTemporaries(const QString& folder);

// Tests only: false makes every write take the named temporary, as on a file
// system without unnamed files.
void setUnnamedTemporaries(bool enabled);

// An existing file that grows only at its end, each addition on disk
// (fdatasync) before append() returns: what a crash or a kill leaves is every
// completed addition and at most a torn piece of the last one.
//
// Additions are written from `dataEnd` on. A file whose space after dataEnd
// was filled with zero bytes beforehand (and flushed) takes them in place:
// the file's size and blocks do not change, so each flush writes only the
// data and not the file system's journal as well. A reader then stops at
// the first zero byte.
class DurableAppendFile {
public:
    DurableAppendFile(const QString& path, qint64 dataEnd); // throws FileError
    ~DurableAppendFile();
    DurableAppendFile(const DurableAppendFile&) = delete;
    DurableAppendFile& operator=(const DurableAppendFile&) = delete;

    enum class Flush { Now, WithNext };
    // Throws FileError. WithNext leaves the addition in the system's cache
    // until the next addition that is flushed (which flushes it too).
    void append(QByteArrayView data, Flush flush = Flush::Now);

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_end = 0;
};

// Tests only: after `okBefore` more additions to any DurableAppendFile the
// next one fails with `err` (as a full or failing disk would); -1 turns it off.
void setAppendFailureForTests(int okBefore, int err = 28 /* ENOSPC */);
// Tests only: flushing a folder after a rename fails with `err`; 0 turns it off.
void setFolderFlushFailureForTests(int err);

// Throws FileError when the file cannot be opened or read.
QByteArray readWholeFile(const QString& path);

// The group that owns a file or folder; nullopt when it cannot be looked at.
std::optional<unsigned> groupOf(const QString& path);

bool fileExists(const QString& path);   // a regular file (or a link to one)
bool folderExists(const QString& path);
// Creates a folder and every missing folder above it; false when that fails.
// A folder made inside a set-group-ID folder is writable by its group.
bool createFolder(const QString& path);
// Deletes a file; throws FileError when it exists and cannot be deleted.
void deleteFile(const QString& path);
// Deletes a file if it is there; false when it stays.
bool tryDeleteFile(const QString& path);
// The names in a folder ("." and ".." left out). A folder that does not
// exist holds nothing; one that cannot be listed, at its start or part way
// through (no read permission, an I/O error on a share), throws FileError.
QStringList folderEntries(const QString& folder);

} // namespace platform
