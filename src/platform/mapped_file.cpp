/*
 * Maps a regular file read-only into memory as a whole and lets a reader that walks it from the
 * front give back the pages behind it. The constructor opens, checks and maps, then closes the
 * descriptor, which the mapping no longer needs; the destructor unmaps.
 */
#include "platform/mapped_file.h"

#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Pages are given back in steps of this size, not after every line.
constexpr qsizetype kReleaseStep = 8 << 20;

} // namespace

MappedFile::MappedFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::openFailed(path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
        ::close(fd);
        throw FileError::openFailed(path, err);
    }
    m_size = qsizetype(st.st_size);
    // An empty file is not mapped, since mmap rejects a length of zero; m_data stays null and
    // bytes() is an empty view.
    if (m_size > 0) {
        void* p = ::mmap(nullptr, size_t(m_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            const int err = errno;
            ::close(fd);
            throw FileError::readFailed(path, err);
        }
        ::madvise(p, size_t(m_size), MADV_SEQUENTIAL);
        m_data = static_cast<const char*>(p);
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<char*>(m_data), size_t(m_size));
}

void MappedFile::release(qsizetype offset)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    // Rounded down to whole pages so that m_released, the next start, stays page-aligned: with
    // 4096-byte pages, offset 10000 gives 8192.
    const qsizetype end = qMin(offset, m_size) / page * page;
    if (!m_data || end - m_released < kReleaseStep)
        return;
    ::madvise(const_cast<char*>(m_data) + m_released, size_t(end - m_released), MADV_DONTNEED);
    m_released = end;
}

} // namespace platform
