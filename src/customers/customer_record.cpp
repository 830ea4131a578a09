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
    return common::SplitRecordLine(line);
}

QString joinCustomerFields(const CustomerFields& fields)
{
    QString line;
    for (int k = 0; k < kFieldCount; ++k) {
        if (k)
            line += QLatin1Char(';');
        line += common::Trimmed(fields[k]);
    }
    return line;
}

QString customerName(const CustomerFields& fields)
{
    QStringList parts;
    for (const int pos : {PosName, PosFirstName}) {
        const QString part = common::Trimmed(fields[pos]);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.isEmpty() ? common::Trimmed(fields[PosCompany]) : parts.join(QStringLiteral(", "));
}

} // namespace customers
