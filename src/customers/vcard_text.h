#pragma once
// The text rules of vCard files: escaping and folding when writing (vCard
// 4.0: UTF-8, CR LF, lines of at most 75 octets), and unescaping, splitting
// and the transfer encodings of older cards when reading.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace customers::vcard {

// A text value with '\' ',' ';' and line breaks escaped, as UTF-8.
QByteArray escapeText(QStringView text);
// The same, appended.
void appendEscaped(QByteArray& out, QStringView text);

// Appends one content line and its CR LF, folded so that no line is longer
// than 75 octets: each further piece starts with a blank, and a UTF-8
// sequence is never cut.
void appendFolded(QByteArray& out, QByteArrayView line);

// Splits an escaped value at every separator that is not escaped; the
// pieces are still escaped.
QList<QStringView> splitEscaped(QStringView value, QChar separator);
// The same, appended to a list.
void splitEscaped(QList<QStringView>& pieces, QStringView value, QChar separator);

// "\\" "\," "\;" "\:" and "\n" or "\N" (a line break) become what they stand
// for; a backslash before anything else is dropped.
QString unescape(QStringView value);

// Quoted-printable as older cards write it ("=C3=BC", soft line breaks
// already joined); nullopt when a '=' is not followed by two hex digits.
std::optional<QByteArray> decodeQuotedPrintable(QByteArrayView in);

} // namespace customers::vcard
