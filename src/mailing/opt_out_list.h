#pragma once
// The opt-out list: addresses that get no mail from this program, because
// their owners objected to it. A plain text file, "optout.txt" in the mail
// list folder:
//
//   # Abmeldeliste / opt-out list ...
//   kunde@example.org # 2024-03-14
//   Anna.Berg@Example.COM
//
// One address per line; everything from a '#' on is a comment, and the
// lines the program adds carry the date they were added as one. Addresses
// compare case-insensitively after trimming. The file follows the program's
// text-file rules (encoding and line ends as read, written atomically), and
// an update replaces only the file it read.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace mailing {

QString optOutListPath(); // mailListFolder() + "optout.txt"

// The form in which two addresses compare: trimmed, lower case.
QString optOutKey(QStringView address);

struct OptOutEntry {
    QString address; // as the file holds it, trimmed
    QDate added;     // null when the line carries no date
};

class OptOutList {
public:
    // The list in the file; a missing file is an empty list. Throws
    // FileError when it exists and cannot be read.
    static OptOutList load(const QString& path = optOutListPath());

    bool contains(QStringView address) const { return m_keys.contains(optOutKey(address)); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<OptOutEntry>& entries() const { return m_entries; }
    // The entry of an address, if it is on the list.
    std::optional<OptOutEntry> find(QStringView address) const;

    // The addresses of lines read from a file, without a file.
    static OptOutList fromLines(const QStringList& lines);

private:
    QList<OptOutEntry> m_entries;
    QSet<QString> m_keys;
};

// Which file a path names and how it stood, to tell whether it changed.
struct OptOutFileState {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const OptOutFileState&) const = default;
    static OptOutFileState of(const QString& path);
};

// The list as its file stands now, read again only when the file changed
// since the last look (one look at the file's state each time): a mailing
// under way and the main window see an address as soon as it is added.
class OptOutListWatch {
public:
    // "": the program's list, wherever its folder is at the time of a look.
    explicit OptOutListWatch(const QString& path = {}) : m_path(path) {}
    // Throws FileError when the file exists and cannot be read.
    const OptOutList& current();
    void forget() { m_read = false; } // read again at the next look

private:
    QString m_path;
    QString m_readPath;
    OptOutList m_list;
    OptOutFileState m_state;
    bool m_read = false;
};

// Whether the text, trimmed, can go on the list as one address: something
// on both sides of an '@', and no blank, control character, '#', ';', ','
// or angle bracket.
bool isOptOutAddress(QStringView address);

// Puts the address (trimmed) on the list with the date it was added, unless
// it is on it already (false then). The file and its folder are made when
// missing. Throws FileError, and AppError for an address isOptOutAddress
// refuses.
bool addOptOut(const QString& address, const QDate& added, const QString& path = optOutListPath());
// Takes every line of the address off the list; false when it was not on it.
// Throws FileError.
bool removeOptOut(const QString& address, const QString& path = optOutListPath());

} // namespace mailing
