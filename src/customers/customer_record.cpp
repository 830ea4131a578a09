/*
 * Builds and reads customer lines: the fixed header, a split through the shared record splitter, a
 * join that trims each of the 15 values, and a record's display name.
 */
#include "customers/customer_record.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

#include <QStringList>

namespace customers {

QString headerLine()
{
    return QStringLiteral("number;date;title;name;prename;companyname;email;address;streetnumber;"
                          "zipcode;city;country;telephone;mobilphone;fax");
}

CustomerFields splitCustomerLine(QStringView line)
{
    // The same cut as every ';' line of the program: 15 values at most.
    return common::splitRecordLine(line);
}

QString joinCustomerFields(const CustomerFields& fields)
{
    QString line;
    // ';' goes before every value but the first, so 15 values give 14 separators even when all are
    // empty.
    for (int k = 0; k < kFieldCount; ++k) {
        if (k)
            line += QLatin1Char(';');
        line += common::trimmed(fields[k]);
    }
    return line;
}

QString customerName(const CustomerFields& fields)
{
    QStringList parts;
    for (const int pos : {PosName, PosFirstName}) {
        const QString part = common::trimmed(fields[pos]);
        if (!part.isEmpty())
            parts << part;
    }
    // "Miller" and "Ann" give "Miller, Ann"; only "Ann" gives "Ann"; with neither, the trimmed
    // company.
    return parts.isEmpty() ? common::trimmed(fields[PosCompany]) : parts.join(QStringLiteral(", "));
}

} // namespace customers
