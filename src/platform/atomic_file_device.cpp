/*
 * Adapts AtomicFileWriter to QIODevice for streaming writers. The first FileError from a write is
 * kept, later writes return -1 at once, and commit() rethrows that error instead of renaming the
 * file into place.
 */
#include "platform/atomic_file_device.h"

#include "platform/errors.h"

namespace platform {

AtomicFileDevice::AtomicFileDevice(const QString& path)
    : m_writer(path)
{
    open(QIODevice::WriteOnly);
}

void AtomicFileDevice::commit()
{
    // Without this check a stream that lost bytes would still replace the target.
    if (!m_failure.isEmpty())
        throw FileError(m_failure);
    m_writer.commit();
    close();
}

qint64 AtomicFileDevice::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicFileDevice::writeData(const char* data, qint64 size)
{
    if (!m_failure.isEmpty())
        return -1;
    try {
        m_writer.write(QByteArrayView(data, size));
    } catch (const FileError& e) {
        m_failure = e.message();
        setErrorString(m_failure);
        return -1;
    }
    return size;
}

} // namespace platform
