#pragma once
// One customer as the customer file stores it: 15 values joined by ';' with
// no quoting. Positions 9, 10 and 11 hold country, postcode and city, whatever
// the header's names at those places say.
#include <QString>
#include <QStringView>

#include <array>

namespace customers {

inline constexpr int kFieldCount = 15;
using CustomerFields = std::array<QString, kFieldCount>;

enum FieldPos {
    PosNumber = 0, PosDate, PosTitle, PosName, PosFirstName, PosCompany, PosEmail,
    PosStreet, PosHouseNumber, PosCountry, PosPostcode, PosCity, PosPhone, PosMobile, PosFax,
};

// The header line every customer file starts with.
QString headerLine();

// Fields as the editor shows a line: cut at the first 14 ';', the 15th value
// ends at the next ';' (anything after it is ignored); missing fields are
// empty. Values are not trimmed.
CustomerFields splitCustomerLine(QStringView line);

// The line the editor stores: every value trimmed, 15 values, 14 ';'.
QString joinCustomerFields(const CustomerFields& fields);

// Who a record is, for a question about it: "Name, First name" (whichever is
// there), else the company; empty when the record has none of them.
QString customerName(const CustomerFields& fields);

} // namespace customers
