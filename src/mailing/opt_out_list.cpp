/*
 * Keeps the opt-out list, a text file with one address per line and an optional "#" comment that
 * may hold an ISO date. Lookups compare addresses by optOutKey, trimmed and lower-cased, and
 * OptOutListWatch reloads only when the file's stat data or its path changes. addOptOut and
 * removeOptOut go through updateList, which reads the file, lets its change edit the lines and
 * writes them back, starting over when the file changed in the meantime.
 */
#include "mailing/opt_out_list.h"

#include "common/trimmed.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace mailing {

namespace {

// The first line of a file the program makes, so that whoever opens it
// knows what it is for.
const QString kHeader = QStringLiteral(
    "# Abmeldeliste / opt-out list: keine Mail an diese Adressen / no mail to these addresses");

// What a line holds before its comment, trimmed.
QString addressOfLine(QStringView line)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    return common::trimmed(hash < 0 ? line : line.left(hash));
}

QDate dateOfLine(QStringView line)
{
    // The date is looked for only after the '#'; \b keeps it from being part of a longer run of
    // digits, and a match that is no real day gives an invalid QDate.
    static const QRegularExpression isoDate(QStringLiteral("\\b(\\d{4}-\\d{2}-\\d{2})\\b"));
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {};
    const QRegularExpressionMatch m = isoDate.match(line.mid(hash).toString());
    return m.hasMatch() ? QDate::fromString(m.captured(1), Qt::ISODate) : QDate();
}

// Reads the file, lets `change` edit its lines (false: nothing to do) and
// writes them back in the file's own format. When another program replaced
// the file meanwhile, the update starts again on what that one wrote.
template <class Change>
bool updateList(const QString& path, Change change)
{
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        // Taken before reading, so the comparison below sees any change made between this read and
        // the write.
        const OptOutFileState before = OptOutFileState::of(path);
        platform::TextFileData data;
        // A missing file starts as no lines, and change may then add some.
        if (before.exists)
            data = platform::readTextFile(path);
        if (!change(data.lines))
            return false;
        // The state covers device, inode, size and nanosecond modification time, so a file
        // replaced by a rename also counts as changed; after five changed attempts the update
        // gives up with a FileError.
        if (OptOutFileState::of(path) != before) {
            if (attempt < kAttempts)
                continue;
            throw platform::FileError(QStringLiteral("\"%1\" keeps being changed by another program.").arg(path));
        }
        if (before.exists) {
            platform::writeTextFile(path, data.lines, data.format);
        } else {
            const QString folder = QFileInfo(path).path();
            if (!platform::folderExists(folder) && !platform::createFolder(folder))
                throw platform::FileError::createFolderFailed(folder, errno);
            platform::writeTextFile(path, data.lines);
        }
        return true;
    }
}

} // namespace

OptOutFileState OptOutFileState::of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The modification time is kept in nanoseconds: seconds times 1000000000 plus the nanosecond
    // part.
    return {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

const OptOutList& OptOutListWatch::current()
{
    const QString path = m_path.isEmpty() ? optOutListPath() : m_path;
    const OptOutFileState now = OptOutFileState::of(path);
    // Reloads on the first call, on any change of the file's state, and when the path changes,
    // which an empty m_path allows because optOutListPath is asked each time.
    if (!m_read || now != m_state || path != m_readPath) {
        m_list = now.exists ? OptOutList::load(path) : OptOutList();
        m_state = now;
        m_readPath = path;
        m_read = true;
    }
    return m_list;
}

QString optOutListPath()
{
    return mailListFolder() + QStringLiteral("optout.txt");
}

QString optOutKey(QStringView address)
{
    return common::trimmed(address).toLower();
}

OptOutList OptOutList::fromLines(const QStringList& lines)
{
    OptOutList list;
    for (const QString& line : lines) {
        const QString address = addressOfLine(line);
        if (address.isEmpty())
            continue;
        // A duplicate address keeps both entries but only one key, and find returns the first of
        // them.
        list.m_entries.append({address, dateOfLine(line)});
        list.m_keys.insert(optOutKey(address));
    }
    return list;
}

OptOutList OptOutList::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    return fromLines(platform::readTextFile(path).lines);
}

std::optional<OptOutEntry> OptOutList::find(QStringView address) const
{
    const QString key = optOutKey(address);
    if (!m_keys.contains(key))
        return std::nullopt;
    for (const OptOutEntry& e : m_entries)
        if (optOutKey(e.address) == key)
            return e;
    return std::nullopt;
}

bool isOptOutAddress(QStringView address)
{
    const QString a = common::trimmed(address);
    const qsizetype at = a.lastIndexOf(QLatin1Char('@'));
    // Only the last '@' counts: "@x.de" and "a@" fail while "a@b@c" passes. '#' is refused because
    // it would read back as a comment.
    if (at <= 0 || at == a.size() - 1)
        return false;
    static const QString forbidden = QStringLiteral("#;,<>");
    for (const QChar c : a)
        if (c.unicode() <= 32 || c.unicode() == 127 || forbidden.contains(c))
            return false;
    return true;
}

bool addOptOut(const QString& address, const QDate& added, const QString& path)
{
    const QString a = common::trimmed(address);
    if (!isOptOutAddress(a))
        throw platform::AppError(QStringLiteral("\"%1\" is not an e-mail address.").arg(a));
    return updateList(path, [&](QStringList& lines) {
        if (OptOutList::fromLines(lines).contains(a))
            return false;
        // The header goes in only when the file is new or empty, so an existing file's first line
        // stays as it is.
        if (lines.isEmpty())
            lines.append(kHeader);
        lines.append(a + QStringLiteral(" # ") + added.toString(Qt::ISODate));
        return true;
    });
}

bool removeOptOut(const QString& address, const QString& path)
{
    const QString key = optOutKey(address);
    // An empty key or a missing file returns false without touching anything.
    if (key.isEmpty() || !QFileInfo::exists(path))
        return false;
    return updateList(path, [&](QStringList& lines) {
        const qsizetype before = lines.size();
        // Every line with that address is removed, duplicates included; comment-only lines have an
        // empty key and stay.
        lines.removeIf([&](const QString& line) { return optOutKey(addressOfLine(line)) == key; });
        return lines.size() != before;
    });
}

} // namespace mailing
