/*
 * Makes writes into a folder fail by removing its write bits, plus a zero file-size limit for
 * root, undoing both in the destructor.
 */
#include "failing_writes.h"

#include <QFile>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

FailingWrites::FailingWrites(const QString& folder)
    : m_folder(folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0) {
        // Only the permission bits are kept for the destructor; a mode of 0 (stat failed) means
        // nothing is restored.
        m_mode = st.st_mode & 07777;
        ::chmod(QFile::encodeName(folder).constData(), m_mode & ~0222u);
    }
    // Root ignores permission bits, so the process gets a size limit of 0; with SIGXFSZ ignored, a
    // write fails with an error instead of killing the test.
    if (::geteuid() == 0) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit none = m_oldLimit;
        none.rlim_cur = 0;
        m_limited = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
}

FailingWrites::~FailingWrites()
{
    if (m_limited) {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        // The handler is put back only after the limit is lifted, so no SIGXFSZ can arrive with
        // its default action while the limit is still 0.
        std::signal(SIGXFSZ, m_oldHandler);
    }
    if (m_mode)
        ::chmod(QFile::encodeName(m_folder).constData(), m_mode);
}

} // namespace testing
