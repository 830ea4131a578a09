#pragma once
// An advisory lock that one process at a time holds on a file, for as long
// as its change of a shared file is in flight. Taken with an
// open-file-description lock (fcntl F_OFD_SETLK): it conflicts with the
// lock of any other open of the file, in another process or in this one,
// holds on NFS too, and goes away with its holder, also when the holder is
// killed. The lock file is never deleted, so that all parties always lock
// the same file.
//
// The holder writes a few lines about itself into the lock file; a process
// that is refused reads them to say who holds the lock.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock(); // releases the lock
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file when it is missing. True when this object now holds
    // the lock, with `holder` written into the file; false when another open
    // of the file holds it. Throws FileError when the file cannot be created,
    // opened or locked for another reason.
    bool tryLock(const QString& path, QByteArrayView holder);
    bool isLocked() const { return m_fd >= 0; }
    // Empties the file (no holder any more) and releases the lock.
    void unlock() noexcept;

    // What the holder of the lock on `path` wrote; empty when the file holds
    // nothing (yet) or cannot be read.
    static QByteArray readHolder(const QString& path);

private:
    int m_fd = -1;
};

} // namespace platform
