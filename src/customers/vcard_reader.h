#pragma once
// Reads the cards of a vCard file (versions 2.1, 3.0 and 4.0) as customers.
//
// Each card becomes the 15 fields of a customer record and its products:
//   N          name; first name (and further names); title from the prefix
//   FN         the name when there is no N (and FN is not the company)
//   ORG        company (its first part)
//   EMAIL      e-mail (the preferred one, else the first)
//   ADR        street and house number, city, postcode, country (the work
//              address, else the first)
//   TEL        telephone (work, else the first voice number), mobile (cell),
//              fax
//   CATEGORIES products, one per category
//   X-KTX-NUMBER, X-KTX-DATE  customer number and date of entry; without
//              the date, CREATED gives it
//   X-KTX-HOUSE-NUMBER  how ADR's street divides into street and number
// Other properties are passed over unread. Values are unescaped and decoded
// (quoted-printable, base64, CHARSET; bytes that are not UTF-8 count as
// Windows-1252). The customer file cannot hold ';' or a line break in a
// field: line breaks inside a value become ", " and ';' becomes ','.
//
// A file that is not a list of cards stops the reading with a ReadError
// naming the card and line (see the problems below).
#include "customers/customer_record.h"
#include "customers/vcard_scanner.h"
#include "platform/errors.h"

#include <QStringList>

namespace customers::vcard {

enum class ReadProblem {
    NotAVCard,             // a line outside a card that is not BEGIN:VCARD
    MissingEnd,            // a card without END:VCARD (the line of its BEGIN)
    NotAContentLine,       // a line inside a card that is no property
    BrokenQuotedPrintable, // '=' not followed by two hex digits
    BrokenBase64,
    UnknownCharset,
    BinaryData,            // control characters in a value the import uses
    ValueTooLong,          // a value the import uses beyond kMaxValueBytes
    NoCards,               // a file without any card
};

// The longest value of a property the import takes over.
inline constexpr qsizetype kMaxValueBytes = 64 * 1024;

class ReadError : public platform::AppError {
public:
    ReadError(ReadProblem problem, qsizetype card, qsizetype line, const QString& detail = {});
    ReadProblem problem() const { return m_problem; }
    qsizetype card() const { return m_card; } // from 1; 0 for the file as a whole
    qsizetype line() const { return m_line; } // from 1
    QString detail() const { return m_detail; } // the property or character set concerned

private:
    ReadProblem m_problem;
    qsizetype m_card;
    qsizetype m_line;
    QString m_detail;
};

// One card as a customer. Number and date are empty when the card has none.
struct CardCustomer {
    CustomerFields fields;
    QStringList products;
    qsizetype card = 0; // from 1
    qsizetype line = 0; // of its BEGIN:VCARD
};

class Reader {
public:
    // The file's bytes as UTF-8 (see asUtf8); they must outlive the reader.
    explicit Reader(QByteArrayView data);
    // The next card; false after the last. Throws ReadError.
    bool next(CardCustomer& customer);
    qsizetype offset() const { return m_scanner.offset(); }
    qsizetype cards() const { return m_cards; }
    // Cards then carry their customer number and e-mail address only (the
    // card is read, and its faults found, all the same).
    void setKeysOnly(bool keysOnly) { m_keysOnly = keysOnly; }

private:
    struct CardState;
    void readProperty(const Property& p, CardState& state);
    void finishCard(const CardState& state, CardCustomer& customer) const;
    // A value decoded: transfer encoding, then character set. Throws ReadError.
    QString text(const Property& p, QByteArrayView raw) const;
    QString textOf(const Property& p, QByteArrayView bytes) const;

    Scanner m_scanner;
    qsizetype m_cards = 0;
    bool m_keysOnly = false;
};

// A UTF-16 file (with a byte-order mark, or starting "BEGIN" without one)
// as UTF-8; nullopt for any other file, which the reader takes as it is.
std::optional<QByteArray> utf16AsUtf8(QByteArrayView data);

// A value as a field of the customer file can hold it: its lines become the
// items of a list (", "), ';' becomes ',' (kept for a product), other control
// characters a blank; trimmed.
enum class Separators { Replace, Keep };
QString fieldValue(const QString& value, Separators separators = Separators::Replace);

// Street and house number from an address's street line. `houseNumber`, as
// the program's own cards carry it, divides it exactly when the line starts
// or ends with it (empty: the line is the street alone); otherwise a last
// (or else first) word starting with a digit is the house number, unless the
// line is a list of parts.
std::pair<QString, QString> splitStreet(const QString& streetLine, const std::optional<QString>& houseNumber);

} // namespace customers::vcard
