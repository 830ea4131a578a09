/*
 * Builds the address block of one customer record as a list of lines, picking the field order and
 * the grouping of lines by layout. addressLayoutFor maps the UI language and the English format
 * choice to that layout.
 */
#include "listing/address_blocks.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

namespace listing {

using common::ExtractField;
using common::trimmed;

namespace {

// Field positions in a customer record.
enum Field { Title = 2, Name = 3, FirstName = 4, Company = 5, Street = 7, HouseNumber = 8,
             // Indexes passed to ExtractField; they must match the field order of the record.
             Country = 9, Zip = 10, City = 11 };

} // namespace

QStringList addressBlockLines(QStringView line, AddressLayout layout)
{
    const auto field = [&](Field f) { return ExtractField(line, f); };
    const QChar blank = QLatin1Char(' ');
    const QString company = field(Company);
    // Empty parts leave blanks at the ends of the line, which the trimming at the end removes.
    const QString name = field(Title) + blank + field(FirstName) + blank + field(Name);

    QStringList lines;
    if (layout == AddressLayout::German) {
        if (!company.isEmpty())
            lines << company;
        lines << name << field(Street) + blank + field(HouseNumber)
              << field(Country) + QLatin1Char('-') + field(Zip) + blank + field(City);
    } else {
        lines << name;
        if (!company.isEmpty())
            lines << company;
        lines << field(HouseNumber) + blank + field(Street);
        if (layout == AddressLayout::UK)
            lines << field(City) << field(Zip);
        else
            lines << field(City) + QStringLiteral(", ") + field(Zip);
        // Every letter in capitals, umlauts too: 'österreich' -> 'ÖSTERREICH'.
        lines << field(Country).toUpper();
    }
    for (QString& l : lines)
        l = trimmed(l);
    return lines;
}

AddressLayout addressLayoutFor(int language, bool usFormat)
{
    // German takes precedence over usFormat, which only matters for English.
    if (language == 0)
        return AddressLayout::German;
    return usFormat ? AddressLayout::US : AddressLayout::UK;
}

} // namespace listing
