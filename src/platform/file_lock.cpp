#include "platform/file_lock.h"

#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAllAt(int fd, const char* data, qsizetype size)
{
    off_t at = 0;
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

} // namespace

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::tryLock(const QString& path, QByteArrayView holder)
{
    unlock();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError::openFailed(path, errno);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET; // the whole file
    int result;
    do {
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EAGAIN || err == EACCES)
            return false;
        throw FileError::writeFailed(path, err);
    }
    // Who holds it, for those who are refused. What is left of an earlier
    // holder goes first, so that no mix of the two can be read.
    if (::ftruncate(fd, 0) != 0 || !writeAllAt(fd, holder.data(), holder.size())) {
        const int err = errno;
        ::close(fd);
        throw FileError::writeFailed(path, err);
    }
    m_fd = fd;
    return true;
}

void FileLock::unlock() noexcept
{
    if (m_fd < 0)
        return;
    (void)::ftruncate(m_fd, 0);
    ::close(m_fd); // releases the lock
    m_fd = -1;
}

QByteArray FileLock::readHolder(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096);
}

} // namespace platform
