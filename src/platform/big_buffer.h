#pragma once
// Memory for data of many megabytes (the customer file and its line index).
// Blocks of 2 MB and more are aligned and marked for transparent huge pages:
// on virtual machines, touching tens of megabytes through 4 KB pages costs
// several times more than reading the file itself.
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace platform {

void* allocateBig(std::size_t bytes);
void freeBig(void* p) noexcept;

// std::vector<T, BigAllocator<T>> for large arrays.
template <class T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <class U>
    BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateBig(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { freeBig(p); }
    template <class U>
    bool operator==(const BigAllocator<U>&) const noexcept { return true; }
};

// A growable byte buffer on that memory; move-only.
class BigBuffer {
public:
    BigBuffer() = default;
    ~BigBuffer();
    BigBuffer(BigBuffer&& other) noexcept;
    BigBuffer& operator=(BigBuffer&& other) noexcept;
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;

    // The whole file; throws FileError.
    static BigBuffer readFile(const QString& path);
    static BigBuffer copyOf(QByteArrayView bytes);

    const char* data() const { return m_data; }
    qsizetype size() const { return m_size; }
    QByteArrayView view() const { return QByteArrayView(m_data, m_size); }
    void append(QByteArrayView bytes);
    void clear();
    // Drops the first n bytes (a byte-order mark).
    void removeFront(qsizetype n);

private:
    void reserve(qsizetype capacity);

    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

} // namespace platform
