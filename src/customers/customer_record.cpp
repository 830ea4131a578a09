#include "customers/customer_record.h"

#include "common/record_fields.h"
#include "common/trimmed.h"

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

} // namespace customers
