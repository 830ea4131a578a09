#pragma once
// The content lines of a vCard file (versions 2.1, 3.0 and 4.0), one
// property at a time: "group.NAME;PARAM=value:value", unfolded.
//
// Works on the file's bytes without copying them: a property's value is put
// together only when it is asked for, so a property nobody reads (a photo of
// megabytes) costs a scan for its line ends and nothing more.
//
// Lines end with CR LF or LF. A line starting with a blank or a tab continues
// the one before. A quoted-printable value whose line ends with '=' goes on
// in the next line, and a base64 value of an old card may run over lines
// that are not indented, up to a blank line.
#include <QByteArray>
#include <QByteArrayView>

#include <stdexcept>

namespace customers::vcard {

enum class TransferEncoding { None, QuotedPrintable, Base64 };

// TYPE values (and the bare parameters of version 2.1) the reader uses.
enum TypeFlag : unsigned {
    TypeWork = 1,
    TypeHome = 2,
    TypeCell = 4,
    TypeFax = 8,
    TypeVoice = 16,
    TypePref = 32,
};

struct Property {
    QByteArrayView name; // without its group; compare with isName()
    unsigned types = 0;
    int pref = 100; // PREF=n; TYPE=pref counts as 1
    TransferEncoding encoding = TransferEncoding::None;
    QByteArrayView charset; // empty when not given
    bool uri = false;       // VALUE=uri
    qsizetype line = 0;     // where the property starts, counted from 1

    bool isName(const char* upper) const; // case-insensitive
};

// A line that is no content line; line counted from 1.
class ScanError : public std::runtime_error {
public:
    explicit ScanError(qsizetype line)
        : std::runtime_error("not a vCard content line")
        , m_line(line)
    {
    }
    qsizetype line() const { return m_line; }

private:
    qsizetype m_line;
};

class Scanner {
public:
    explicit Scanner(QByteArrayView data); // a UTF-8 byte-order mark is skipped

    // The next property; false at the end of the data. Blank lines between
    // properties are skipped. Throws ScanError.
    bool next(Property& property);
    // The current property's value: unfolded, soft line breaks joined, not
    // decoded. Valid until the next call of next().
    QByteArrayView value();
    // Bytes passed so far.
    qsizetype offset() const { return m_pos; }

private:
    // The physical line at pos: [pos, contentEnd) and the start of the next.
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;  // without CR LF
        qsizetype next = 0; // after the line end
    };
    Line lineAt(qsizetype pos) const;
    void parseHead(const Line& first, Property& property);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    qsizetype m_lineNumber = 0; // of the line at m_pos, from 1

    // The current property: where its value starts and its physical lines end.
    qsizetype m_valueStart = 0;
    qsizetype m_firstLineEnd = 0;
    qsizetype m_propertyEnd = 0; // after its last line end
    bool m_singleLine = true;
    TransferEncoding m_encoding = TransferEncoding::None;
    QByteArray m_scratch;
};

} // namespace customers::vcard
