/*
 * Lists folders and copies files between the data and backup folders. copyFileAtomically streams
 * one file into an AtomicFileWriter that replaces the target only on commit. copyFiles runs it for
 * each name and notes a failure rather than stopping. restoreFiles filters the backup folder's
 * listing and copies each data file through copyFiles. keepReplacedFiles saves the files about to
 * be overwritten and throws when it cannot, so it runs before either copy.
 */
#include "settings/backup.h"

#include "platform/atomic_file.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace settings {

QStringList filesInFolder(const QString& folder)
{
    const QDir dir(folder);
    // A missing folder gives the same empty list as an empty one.
    if (!dir.exists())
        return {};
    QStringList names;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (entry.isFile()) // a symbolic link counts by what it points to
            names << entry.fileName();
    return names;
}

bool isRestorableFile(const QString& name)
{
    // Case-sensitive: "a.CSV" or "b.Dat" stay behind.
    return name.endsWith(QLatin1String(".csv"), Qt::CaseSensitive)
           || name.endsWith(QLatin1String(".dat"), Qt::CaseSensitive);
}

void copyFileAtomically(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw platform::FileError::openFailed(source, errno);
    platform::AtomicFileWriter out(target);
    // Reads 1 MiB (1 << 20 bytes) at a time, so a large file is never held in memory whole.
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw platform::FileError::readFailed(source, EIO);
        out.write(chunk);
    }
    out.commit();
}

CopyResult copyFiles(const QString& from, const QString& to, const QStringList& names,
                     const CopyProgress& progress)
{
    CopyResult result;
    const int total = int(names.size());
    for (int i = 0; i < total; ++i) {
        const QString& name = names[i];
        try {
            // Plain concatenation: without the trailing '/', "data" + "x.csv" would give
            // "datax.csv".
            copyFileAtomically(from + name, to + name);
            result.copied << name;
        } catch (const platform::AppError&) {
            result.failed << name;
        }
        // Reported for failed files too, so the position runs 1..total.
        if (progress)
            progress(i + 1, total);
    }
    return result;
}

CopyResult restoreFiles(const QString& backupFolder, const QString& dataFolder,
                        const CopyProgress& progress)
{
    const QStringList listed = filesInFolder(backupFolder);
    CopyResult result;
    const int total = int(listed.size());
    for (int i = 0; i < total; ++i) {
        if (!isRestorableFile(listed[i]))
            continue; // other files do not move the progress
        // No progress is passed here because the outer position counts the whole listing. With
        // five files of which only the 2nd and 5th are data files, progress gets (2, 5) and (5,
        // 5).
        const CopyResult one = copyFiles(backupFolder, dataFolder, {listed[i]});
        result.copied << one.copied;
        result.failed << one.failed;
        if (progress)
            progress(i + 1, total);
    }
    return result;
}

QStringList restorableFiles(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        if (isRestorableFile(name))
            out << name;
    return out;
}

QDateTime fileTime(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.lastModified() : QDateTime();
}

QString keepReplacedFiles(const QString& folder, const QStringList& names, const QDateTime& now)
{
    QStringList present;
    for (const QString& name : names)
        if (QFileInfo(folder + name).isFile())
            present << name;
    if (present.isEmpty())
        return {};
    const QString base = folder + QStringLiteral("replaced-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString kept = base + QLatin1Char('/');
    // Two runs within one second would share a name, so -2, -3, ... are tried until one is unused.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = base + QStringLiteral("-%1/").arg(n);
    if (!QDir().mkpath(kept))
        throw platform::FileError::createFolderFailed(kept, errno);
    // A failed copy throws out of the loop, and the files copied before it stay in the new folder.
    for (const QString& name : present)
        copyFileAtomically(folder + name, kept + name);
    return kept;
}

} // namespace settings
