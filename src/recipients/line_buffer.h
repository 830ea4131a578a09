#pragma once
// The text of the import window's editor, held as the lines of the file it
// came from: every character stays as it is (a non-breaking space, a CR that
// does not end a line, a NUL), and lines break only where the file's lines
// did or where the operator typed or pasted a line break.
//
// A CSV of 100 000 lines is kept as the file's own bytes and an index of its
// lines, each decoded when it is asked for; lines made by edits are kept as
// text beside them.
//
// Positions are (line, column), both counted from 0; a column counts UTF-16
// code units from 0 to the line's length. Every edit replaces the text
// between two positions and can be undone and redone.
#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <compare>
#include <optional>
#include <vector>

namespace recipients {

struct TextPos {
    qsizetype line = 0;
    qsizetype column = 0;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// Text typed or pasted, split into lines at LF; a CR right before an LF is
// part of that line break. Never empty: "" is one empty line.
QStringList splitTypedText(QStringView text);

class LineBuffer {
public:
    LineBuffer(); // one empty line

    // A file's bytes, its mark included: split into lines and decoded by the
    // rule of every text file (platform/text_file.h). Forgets the edits.
    void setFileBytes(QByteArray fileBytes);
    // Replaces the whole text and forgets the edits. No lines: one empty line.
    void setLines(const QStringList& lines);

    qsizetype lineCount() const { return qsizetype(m_lines.size()); } // at least 1
    QString line(qsizetype index) const;                              // 0 .. lineCount()-1
    QStringList lines() const;
    // The first `count` lines joined by LF.
    QString firstLines(qsizetype count) const;
    // The lines joined by LF.
    QString text() const;
    bool isEmpty() const;
    // Every character of every line has a code up to 32.
    bool isBlank() const;

    TextPos clamp(TextPos pos) const;
    TextPos end() const;
    // The text between two positions (in either order), lines joined by LF.
    QString textBetween(TextPos a, TextPos b) const;

    // Replaces the text between a and b (in either order) by `text`
    // (splitTypedText); the position right after the new text.
    TextPos replace(TextPos a, TextPos b, QStringView text);

    // Where the caret goes; nullopt when there is nothing to undo or redo.
    std::optional<TextPos> undo();
    std::optional<TextPos> redo();

    // At least the longest line's length in code units (for a scroll range).
    qsizetype widestLine() const { return m_widest; }

private:
    struct Span {
        qint64 offset = 0; // in m_bytes
        qint32 length = 0;
        qint32 text = -1;  // >= 0: the line is m_texts[text]
    };
    struct Edit {
        qsizetype first = 0;  // the first line replaced
        QStringList removed;  // the lines as they were
        QStringList inserted; // the lines put in their place
        TextPos before;       // the caret before the edit (its start)
        TextPos after;        // the caret after it
    };
    QStringList linesAt(qsizetype first, qsizetype count) const;
    void swapLines(qsizetype first, qsizetype count, const QStringList& with);
    Span keep(const QString& text);
    void forget(const Span& span);
    void reset();

    QByteArray m_bytes; // the file's lines, after its mark
    platform::TextEncoding m_encoding = platform::TextEncoding::Utf8;
    std::vector<Span> m_lines;
    std::vector<QString> m_texts; // lines made by edits
    std::vector<qint32> m_freeTexts;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    qsizetype m_widest = 0;
};

} // namespace recipients
