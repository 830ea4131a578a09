/*
 * Large memory blocks and a byte buffer built on them. Requests under 2 MB go to malloc. Larger
 * ones are rounded up to whole 2 MB, aligned on 2 MB and hinted for huge pages, and std::free
 * releases either kind. BigBuffer keeps data, size and capacity: append grows through reserve,
 * which copies into a fresh block before freeing the old one, and readFile sizes the buffer from
 * fstat and reads until end of file.
 */
#include "platform/big_buffer.h"

#include "platform/errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
constexpr std::size_t kHuge = std::size_t(2) << 20;
}

void* allocateBig(std::size_t bytes)
{
    if (bytes < kHuge) {
        // malloc(0) may return null, which would be taken here as running out of memory.
        if (void* p = std::malloc(bytes ? bytes : 1))
            return p;
        throw std::bad_alloc();
    }
    // The mask works because kHuge is a power of two: 3 MB (3145728) plus 2097151, masked, gives
    // 4194304 (4 MB).
    const std::size_t rounded = (bytes + kHuge - 1) & ~(kHuge - 1);
    void* p = nullptr;
    if (::posix_memalign(&p, kHuge, rounded) != 0)
        throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE); // a hint; fine if the system ignores it
    return p;
}

void freeBig(void* p) noexcept
{
    std::free(p);
}

BigBuffer::~BigBuffer()
{
    freeBig(m_data);
}

BigBuffer::BigBuffer(BigBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

BigBuffer& BigBuffer::operator=(BigBuffer&& other) noexcept
{
    if (this != &other) {
        // The self-check keeps a self-move from freeing the block it would then take back.
        freeBig(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void BigBuffer::reserve(qsizetype capacity)
{
    if (capacity <= m_capacity)
        return;
    char* fresh = static_cast<char*>(allocateBig(std::size_t(capacity)));
    if (m_size)
        std::memcpy(fresh, m_data, std::size_t(m_size));
    // The old block is freed only after allocation and copy succeed, so a bad_alloc leaves the
    // buffer unchanged.
    freeBig(m_data);
    m_data = fresh;
    m_capacity = capacity;
}

void BigBuffer::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_size + bytes.size() > m_capacity)
        reserve(qMax(m_size + bytes.size(), m_capacity * 2));
    std::memcpy(m_data + m_size, bytes.data(), std::size_t(bytes.size()));
    m_size += bytes.size();
}

void BigBuffer::clear()
{
    freeBig(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void BigBuffer::removeFront(qsizetype n)
{
    // A count beyond the size empties the buffer instead of reading past it.
    n = qMin(n, m_size);
    std::memmove(m_data, m_data + n, std::size_t(m_size - n));
    m_size -= n;
}

BigBuffer BigBuffer::copyOf(QByteArrayView bytes)
{
    BigBuffer b;
    b.append(bytes);
    return b;
}

BigBuffer BigBuffer::readFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::openFailed(path, errno);
    struct stat st{};
    // `st` is zero-filled, so a failed fstat reads as "not a folder" and reports its errno.
    // Opening a folder read-only succeeds, so EISDIR is reported here as an open failure.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw FileError::openFailed(path, err);
    }
    BigBuffer buffer;
    try {
        // One byte beyond the stat size lets the end-of-file read return 0 without growing: 100
        // bytes give capacity 101, 100 are read, then a read of 1 returns 0. A file that grew
        // meanwhile gets capacity * 2 + 65536 more.
        buffer.reserve(qsizetype(st.st_size) + 1);
        for (;;) {
            if (buffer.m_size == buffer.m_capacity)
                buffer.reserve(buffer.m_capacity * 2 + 65536);
            const ssize_t n = ::read(fd, buffer.m_data + buffer.m_size,
                                     std::size_t(buffer.m_capacity - buffer.m_size));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError::readFailed(path, errno);
            }
            if (n == 0)
                break;
            buffer.m_size += n;
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return buffer;
}

} // namespace platform
