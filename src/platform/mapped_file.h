#pragma once
// A file read through a read-only memory mapping, for readers that walk a
// large file once from the front. What lies behind the reader can be given
// back (release), so the memory in use stays small however large the file
// is; the bytes stay readable and come back from the page cache when they
// are read again.
#include <QByteArrayView>
#include <QString>

namespace platform {

class MappedFile {
public:
    explicit MappedFile(const QString& path); // throws FileError
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    QByteArrayView bytes() const { return QByteArrayView(m_data, m_size); }
    // Gives back the memory of the bytes before `offset`.
    void release(qsizetype offset);

private:
    const char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_released = 0;
};

} // namespace platform
