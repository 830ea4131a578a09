#pragma once
// The customer file in memory: its ordered lines, line 0 the header and line i
// record i.
//
// The file may hold half a million records, so the store keeps the file's own
// bytes and an index of where each line lies, and decodes a line only when it
// is asked for. Lines that were never changed are written back byte for byte;
// changed and new lines live in a side buffer.
//
// Encodings and line ends as for every text file (platform/text_file.h): a
// byte-order mark decides, a file without one is UTF-8 when it is valid UTF-8
// beyond ASCII and is kept so, without a mark; anything else is Windows-1252.
// A text that Windows-1252 cannot hold, or bytes that would read back in
// another encoding, turn the file into UTF-8 with a byte-order mark.
#include "platform/atomic_file.h"
#include "platform/big_buffer.h"
#include "platform/file_stamp.h"
#include "platform/text_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace customers {

class CustomerStore {
public:
    CustomerStore();

    // Reads a file into the store, replacing what it held. Throws FileError;
    // the store is unchanged then.
    void load(const QString& path);
    // Writes every line to the file atomically and durably. Throws FileError.
    void save(const QString& path);

    // Empties the store and starts a new file format (Windows-1252, CR LF).
    void clear();

    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    qsizetype recordCount() const { return lineCount() > 0 ? lineCount() - 1 : 0; }
    // The line at an index, the empty text when there is none.
    QString line(qsizetype index) const;
    QStringList lines() const;

    void append(const QString& text);
    // False when the store has no line at that index (nothing changes then).
    bool replace(qsizetype index, const QString& text);
    bool remove(qsizetype index);

    // The first line at or after `from` that contains the text (exact case,
    // across field borders); -1 when none does.
    qsizetype find(const QString& text, qsizetype from) const;

    const platform::TextFormat& format() const { return m_format; }

    // True when the file at `path` is the one the store was last read from or
    // written to, unchanged since, and the store has not changed either: a
    // save would write what the file holds.
    bool isSavedIn(const QString& path) const;

    // Lines in their stored form, for readers that walk many lines without
    // decoding them: Windows-1252 bytes for ANSI files, UTF-8 for all others.
    // In both, every byte up to 32 and every ';' is that ASCII character.
    // Valid until the store changes.
    QByteArrayView lineBytes(qsizetype index) const;
    bool storesUtf8() const { return storageIsUtf8(); }
    QString fromStored(QByteArrayView bytes) const;
    // A text in the stored form; nullopt when no line of this file can hold it.
    std::optional<QByteArray> toStored(QStringView text) const;

private:
    struct Span {
        qint64 offset = 0;
        qint32 length = 0;
        bool inExtra = false; // the bytes are in m_extra, not m_base
    };

    QByteArrayView bytesOf(const Span& span) const;
    void noteSavedIn(const QString& path);
    Span store(const QString& text);
    void convertToUtf8();
    // The shape of all lines' bytes as UTF-8 (line ends are ASCII).
    platform::Utf8Shape utf8Shape() const;
    // The first bytes the file would have without a mark.
    QByteArray fileStart(qsizetype count) const;
    // Before a write: the format in which every line reads back as it is.
    void settleFormat();
    void index(); // builds m_lines from m_base
    // The last line of the run starting at i whose bytes lie next to each
    // other, line ends included, in the file's bytes.
    qsizetype endOfRun(qsizetype i) const;

    // Bytes in the storage encoding: Windows-1252 for ANSI files, UTF-8 for
    // everything else (UTF-16 files are held as UTF-8 and written back as UTF-16).
    bool storageIsUtf8() const { return m_format.encoding != platform::TextEncoding::Ansi; }

    platform::BigBuffer m_base;
    // The line end between m_base's lines; the format's may change before a save.
    platform::LineBreak m_baseBreak = platform::LineBreak::CrLf;
    QByteArray m_extra;
    std::vector<Span, platform::BigAllocator<Span>> m_lines;
    platform::TextFormat m_format;
    // The file the store last matched (load or save); reset by every change.
    QString m_savedPath;
    std::optional<platform::FileStamp> m_savedStamp;
};

// Writes lines given in a store's stored form to a file, atomically, in a
// file format: its byte-order mark, encoding and line ends.
class StoredLineWriter {
public:
    StoredLineWriter(const QString& path, const platform::TextFormat& format);
    // Bytes of one or more lines; line ends inside are the format's own.
    void write(QByteArrayView stored);
    void endLine();
    void commit(); // throws FileError; without it the file stays as it was

private:
    platform::AtomicFileWriter m_out;
    platform::TextFormat m_format;
    QByteArray m_lineEnd;
};

} // namespace customers
