#pragma once
// What tells a file's present content apart without reading it: the file
// (device and inode), its size and its modification time. An equal stamp
// later means the same file, not written since; an atomic replace gives a new
// inode.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// nullopt when there is no such file.
std::optional<FileStamp> fileStamp(const QString& path);

} // namespace platform
