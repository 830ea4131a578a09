#include "customers/customer_record.h"

#include "app/trimmed.h"

#include <QStringList>

namespace customers {

QString headerLine()
{
    return QStringLiteral("number;date;title;name;prename;companyname;email;address;streetnumber;"
                          "zipcode;city;country;telephone;mobilphone;fax");
}

CustomerFields splitCustomerLine(QStringView line)
{
    CustomerFields fields;
    QStringView rest = line;
    int k = 0;
    for (; k < kFieldCount - 1; ++k) {
        const qsizetype cut = rest.indexOf(u';');
        if (cut < 0)
            break;
        fields[k] = rest.left(cut).toString();
        rest = rest.mid(cut + 1);
    }
    const qsizetype cut = rest.indexOf(u';');
    fields[k] = (cut < 0 ? rest : rest.left(cut)).toString();
    return fields;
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
