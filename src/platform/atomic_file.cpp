#include "platform/atomic_file.h"

#include "platform/errors.h"

#include <QFile>

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kBufferSize = 1 << 20;
// A leftover must be unchanged this long before it is removed: a writer may
// have created its file and not yet locked it.
constexpr qint64 kLeftoverAgeSeconds = 60;
constexpr int kTempSuffixLength = 6;

std::atomic<bool> g_unnamedTemporaries{true};

QByteArray encodePath(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray resolveTarget(const QByteArray& path)
{
    // Write through a symbolic link instead of replacing the link itself.
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    return path;
}

unsigned currentUmask()
{
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

QByteArray folderOf(const QByteArray& file)
{
    const int slash = file.lastIndexOf('/');
    return slash > 0 ? file.left(slash) : QByteArray(slash == 0 ? "/" : ".");
}

std::atomic<int> g_folderSyncFailure{0};
std::atomic<int> g_appendsBeforeFailure{-1};
std::atomic<int> g_appendFailure{0};

// Flushes the folder of `file`, so that a rename in it is on disk; the errno
// of a failure, 0 when done. A file system that cannot flush folders
// (EINVAL) has nothing to flush.
int syncFolderOf(const QByteArray& file)
{
    if (const int injected = g_folderSyncFailure.load())
        return injected;
    const int fd = ::open(folderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    ::close(fd);
    return err;
}

// An unnamed file in the folder of `file`, or -1 where the file system has
// none (or they are switched off for a test).
int openUnnamed(const QByteArray& file)
{
    if (!g_unnamedTemporaries.load())
        return -1;
    return ::open(folderOf(file).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Gives an unnamed file the name `to`; false with errno set (EEXIST when
// something is there).
bool linkUnnamed(int fd, const QByteArray& to)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int err = errno;
    if (err == EEXIST)
        return false;
    // Without /proc: linking by descriptor needs a privilege, but try it.
    if (::linkat(fd, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0)
        return true;
    errno = err;
    return false;
}

QByteArray temporaryPrefix(const QByteArray& target)
{
    const int slash = target.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? target.left(slash + 1) : QByteArray();
    return dir + '.' + target.mid(slash + 1) + '.';
}

QByteArray randomSuffix()
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(kTempSuffixLength, Qt::Uninitialized);
    for (char& c : out)
        c = chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))];
    return out;
}

bool isLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ".<name>.XXXXXX": the shape of every temporary this writer names.
bool looksLikeTemporary(const QByteArray& name)
{
    const qsizetype n = name.size();
    if (n < kTempSuffixLength + 3 || name[0] != '.' || name[n - kTempSuffixLength - 1] != '.')
        return false;
    for (qsizetype i = n - kTempSuffixLength; i < n; ++i) {
        if (!isLetterOrDigit(name[i]))
            return false;
    }
    return true;
}

} // namespace

void setUnnamedTemporaries(bool enabled)
{
    g_unnamedTemporaries.store(enabled);
}

AtomicFileWriter::AtomicFileWriter(const QString& path, std::optional<unsigned> mode)
    : m_path(path)
{
    m_target = resolveTarget(encodePath(path));
    m_fd = openUnnamed(m_target);
    if (m_fd < 0) {
        m_temp = temporaryPrefix(m_target) + "XXXXXX";
        m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int err = errno;
            m_temp.clear();
            throw FileError::openFailed(path, err);
        }
    }
    // Held until the file is renamed: the clean-up of leftovers skips it.
    ::flock(m_fd, LOCK_EX | LOCK_NB);

    unsigned bits;
    struct stat st;
    if (mode)
        bits = *mode;
    else if (::stat(m_target.constData(), &st) == 0)
        bits = st.st_mode & 07777;
    else
        bits = 0666 & ~currentUmask();
    if (::fchmod(m_fd, bits) != 0)
        fail(errno);
    m_buffer.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

bool AtomicFileWriter::shareWithGroup(unsigned groupId)
{
    if (m_fd < 0)
        return false;
    struct stat st;
    const bool owned = ::fstat(m_fd, &st) == 0 && st.st_gid == gid_t(groupId);
    if (!owned && ::fchown(m_fd, uid_t(-1), gid_t(groupId)) != 0) {
        if (::fchmod(m_fd, 0600) != 0)
            fail(errno);
        return false;
    }
    if (::fchmod(m_fd, 0660) != 0)
        fail(errno);
    return true;
}

void AtomicFileWriter::fail(int err)
{
    m_failure = err ? err : EIO;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    m_temp.clear();
    throw FileError::writeFailed(m_path, err);
}

void AtomicFileWriter::flushBuffer()
{
    if (!m_buffer.isEmpty() && !writeAll(m_fd, m_buffer.constData(), m_buffer.size()))
        fail(errno);
    m_buffer.resize(0);
}

void AtomicFileWriter::write(QByteArrayView data)
{
    if (m_failure)
        throw FileError::writeFailed(m_path, m_failure);
    if (m_buffer.size() + data.size() > kBufferSize) {
        flushBuffer();
        if (data.size() >= kBufferSize) {
            if (!writeAll(m_fd, data.data(), data.size()))
                fail(errno);
            return;
        }
    }
    m_buffer.append(data.data(), data.size());
}

void AtomicFileWriter::commit(Flush flush)
{
    // A write that failed before leaves nothing to commit: the caller that
    // caught its error must not take the file for written.
    if (m_failure)
        throw FileError::writeFailed(m_path, m_failure);
    if (m_committed)
        return;
    flushBuffer();
    if (flush == Flush::Now && ::fsync(m_fd) != 0)
        fail(errno);
    if (m_temp.isEmpty()) {
        // Complete and on disk: only now does the file get a name, which the
        // rename below takes over at once.
        const QByteArray prefix = temporaryPrefix(m_target);
        for (;;) {
            const QByteArray name = prefix + randomSuffix();
            if (linkUnnamed(m_fd, name)) {
                m_temp = name;
                break;
            }
            if (errno != EEXIST)
                fail(errno);
        }
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        fail(errno);
    }
    m_fd = -1;
    if (::rename(m_temp.constData(), m_target.constData()) != 0)
        fail(errno);
    m_committed = true;
    if (flush == Flush::Later)
        return;
    // The new file has its name, but a crash could still take the rename
    // back: a folder that cannot be flushed is reported.
    if (const int err = syncFolderOf(m_target))
        throw FileError(QStringLiteral("File \"%1\" was written, but its folder could not be flushed to disk. %2")
                            .arg(m_path, QString::fromLocal8Bit(std::strerror(err))));
}

int removeLeftoverTemporaries(const QString& folder)
{
    const QByteArray dirPath = encodePath(folder);
    DIR* dir = ::opendir(dirPath.constData());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!looksLikeTemporary(name))
            continue;
        struct stat st;
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || now - st.st_mtime < kLeftoverAgeSeconds)
            continue;
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A writer holds its temporary locked: that one is still being written.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, name.constData(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

void writeFileAtomically(const QString& path, QByteArrayView data, std::optional<unsigned> mode, Flush flush)
{
    AtomicFileWriter writer(path, mode);
    writer.write(data);
    writer.commit(flush);
}

DurableAppendFile::DurableAppendFile(const QString& path, qint64 dataEnd)
    : m_path(path)
    , m_end(dataEnd)
{
    m_fd = ::open(encodePath(path).constData(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw FileError::openFailed(path, errno);
}

DurableAppendFile::~DurableAppendFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DurableAppendFile::append(QByteArrayView data, Flush flush)
{
    if (g_appendsBeforeFailure.load() >= 0 && g_appendsBeforeFailure.fetch_sub(1) == 0)
        throw FileError::writeFailed(m_path, g_appendFailure.load());
    const char* bytes = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(m_fd, bytes, size_t(left), off_t(m_end));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError::writeFailed(m_path, n < 0 ? errno : EIO);
        bytes += n;
        left -= n;
        m_end += n;
    }
    if (flush == Flush::Now && ::fdatasync(m_fd) != 0)
        throw FileError::writeFailed(m_path, errno);
}

void setAppendFailureForTests(int okBefore, int err)
{
    g_appendFailure = err;
    g_appendsBeforeFailure = okBefore;
}

void setFolderFlushFailureForTests(int err)
{
    g_folderSyncFailure = err;
}

bool createFileExclusively(const QString& path, QByteArrayView data, Flush flush)
{
    const QByteArray name = encodePath(path);
    const bool now = flush == Flush::Now;
    const int unnamed = openUnnamed(name);
    if (unnamed >= 0) {
        // The file appears with its whole content or not at all.
        int err = 0;
        if (::fchmod(unnamed, 0666 & ~currentUmask()) != 0 || !writeAll(unnamed, data.data(), data.size())
            || (now && ::fsync(unnamed) != 0))
            err = errno;
        else if (!linkUnnamed(unnamed, name))
            err = errno;
        ::close(unnamed);
        if (err == EEXIST)
            return false;
        if (err)
            throw FileError::writeFailed(path, err);
        if (now)
            (void)syncFolderOf(name);
        return true;
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw FileError::openFailed(path, errno);
    }
    int err = 0;
    if (!writeAll(fd, data.data(), data.size()) || (now && ::fsync(fd) != 0))
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(name.constData());
        throw FileError::writeFailed(path, err);
    }
    if (now)
        (void)syncFolderOf(name);
    return true;
}

void flushFileSystem(const QString& path)
{
    const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::openFailed(path, errno);
    const int err = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (err)
        throw FileError::writeFailed(path, err);
}

QByteArray readWholeFile(const QString& path)
{
    const QByteArray name = encodePath(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::openFailed(path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw FileError::openFailed(path, err);
    }
    // Sized by the file, grown when it turns out longer (files in /proc say 0).
    QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2 + 65536);
        const ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw FileError::readFailed(path, err);
        }
        if (n == 0)
            break;
        used += n;
    }
    ::close(fd);
    data.truncate(used);
    return data;
}

std::optional<unsigned> groupOf(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(encodePath(path).constData(), &st) != 0)
        return std::nullopt;
    return unsigned(st.st_gid);
}

bool fileExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(encodePath(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool folderExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(encodePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool makeOneFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0777) != 0) {
        struct stat st;
        return errno == EEXIST && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    // A folder made inside a set-group-ID folder inherits its group and the
    // set-group-ID bit: the users of that group share it, so they may write
    // in it too, whatever our umask says.
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && (st.st_mode & S_ISGID))
        ::chmod(path.constData(), (st.st_mode & 07777) | 0070);
    return true;
}

} // namespace

bool createFolder(const QString& path)
{
    QByteArray p = encodePath(path);
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    if (p.isEmpty())
        return false;
    // Every missing level, from the top down (a new account may lack even
    // ~/.local/share).
    for (qsizetype slash = p.indexOf('/', 1); slash > 0; slash = p.indexOf('/', slash + 1)) {
        const QByteArray level = p.left(slash);
        struct stat st;
        if (::stat(level.constData(), &st) != 0 && !makeOneFolder(level))
            return false;
    }
    return makeOneFolder(p);
}

void deleteFile(const QString& path)
{
    if (::unlink(encodePath(path).constData()) != 0 && errno != ENOENT)
        throw FileError::deleteFailed(path, errno);
}

bool tryDeleteFile(const QString& path)
{
    return ::unlink(encodePath(path).constData()) == 0 || !fileExists(path);
}

QStringList folderEntries(const QString& folder)
{
    const QByteArray path = encodePath(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) {
        if (errno == ENOENT)
            return {};
        throw FileError::listFolderFailed(folder, errno);
    }
    QStringList names;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        throw FileError::listFolderFailed(folder, err);
    return names;
}

} // namespace platform
