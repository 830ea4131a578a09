#pragma once
// Makes every write into a folder fail for the life of the object, the way a
// read-only folder or a full disk does: the folder loses its write permission,
// and where that does not bind (tests running as root) no file of this process
// may grow past 0 bytes (RLIMIT_FSIZE, with SIGXFSZ ignored). Reading works.
#include <QString>

#include <sys/resource.h>

namespace testing {

class FailingWrites {
public:
    explicit FailingWrites(const QString& folder);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    QString m_folder;
    unsigned m_mode = 0;
    bool m_limited = false;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace testing
