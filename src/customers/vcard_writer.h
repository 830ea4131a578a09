#pragma once
// Customers as vCard 4.0 cards (RFC 6350): UTF-8, CR LF, lines folded at 75
// octets, values escaped. Each customer's card holds
//   UID        urn:uuid: derived from the customer number, the same at every
//              export (a number that several customers share is told apart
//              by its place among them)
//   FN, N      first name and name; N also the title as honorific prefix
//   ORG, EMAIL, ADR;TYPE=work (street and house number, city, postcode,
//              country), TEL;TYPE=work,voice, TEL;TYPE=cell, TEL;TYPE=fax
//   CATEGORIES the products: the customer's labels, which address books
//              and phones show and group by, as the mailing list builder
//              selects by product
//   X-KTX-NUMBER, X-KTX-DATE  customer number and date of entry (a date in
//              the program's short date format goes out as YYYY-MM-DD, so
//              that a program in another language reads the same date)
//   X-KTX-HOUSE-NUMBER  the house number within ADR's street line
// Only fields that hold something are written (N and FN always).
#include "customers/customer_record.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace customers {
class CustomerStore;
}

namespace customers::vcard {

// The house number comes first in the street line in these countries.
bool houseNumberFirst(QStringView country);

// The UID of a customer number's n-th customer (n from 1).
QByteArray customerUid(const QString& number, int occurrence = 1);

// Appends one card; fields are taken trimmed.
void appendCard(QByteArray& out, const CustomerFields& fields, const QStringList& products,
                const QByteArray& uid);

// Writes the cards of the store's records (record lines, 1 = the first
// record; all records in file order without `order`) with their products
// from the data folder into a file, atomically. Returns how many cards were
// written. Throws FileError; a file at the path then stays as it was.
qsizetype exportCustomers(const CustomerStore& store, const std::vector<qint32>* order,
                          const QString& dataFolder, const QString& path);

} // namespace customers::vcard
