#include "customers/customer_record.h"

#include "app/record_fields.h"
#include "app/trimmed.h"

namespace customers {

QString headerLine()
{
    return QStringLiteral("number;date;title;name;prename;companyname;email;address;streetnumber;"
                          "zipcode;city;country;telephone;mobilphone;fax");
}

CustomerFields splitCustomerLine(QStringView line)
{
    // The same cut as every ';' line of the program: 15 values at most.
    return app::SplitRecordLine(line);
}

QString joinCustomerFields(const CustomerFields& fields)
{
    QString line;
    for (int k = 0; k < kFieldCount; ++k) {
        if (k)
            line += QLatin1Char(';');
        line += app::Trimmed(fields[k]);
    }
    return line;
}

} // namespace customers
