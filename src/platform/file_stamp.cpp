/*
 * Reads a path's device, inode, size and nanosecond modification time with stat; an empty path or
 * a failed stat gives nullopt.
 */
#include "platform/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace platform
