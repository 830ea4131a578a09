#pragma once
// A file written through a QIODevice, for writers that stream into a device
// (the PDF writer): the bytes go to a temporary file that only commit() puts
// in place, so a failed or abandoned write leaves no file behind.
#include "platform/atomic_file.h"

#include <QIODevice>

namespace platform {

class AtomicFileDevice final : public QIODevice {
public:
    // Opened for writing. Throws FileError when the folder takes no file.
    explicit AtomicFileDevice(const QString& path);

    // Renames the file into place. Throws FileError, also for a write that
    // failed earlier (the device then already refused the bytes).
    void commit();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    AtomicFileWriter m_writer;
    QString m_failure; // the first write error
};

} // namespace platform
