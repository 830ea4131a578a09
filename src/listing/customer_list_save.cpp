#include "listing/customer_list_save.h"

#include "common/record_fields.h"
#include "customers/customer_record.h"
#include "listing/customer_rows.h"

namespace listing {

bool writeSortedList(const CustomerRows& rows, const QString& path)
{
    if (rows.rowCount() == 0)
        return false;
    const customers::CustomerStore& store = rows.store();
    customers::StoredLineWriter out(path, store.format());
    out.write(*store.toStored(customers::headerLine())); // ASCII: every form holds it
    QByteArray line;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        out.endLine();
        // The cells as shown: each field trimmed, 15 of them, short lines
        // filled up with empty cells and fields after the 15th dropped.
        QByteArrayView rest = rows.storedLine(row);
        bool more = true;
        line.clear();
        for (int field = 0; field < customers::kFieldCount; ++field) {
            if (field > 0)
                line += ';';
            if (!more)
                continue;
            const qsizetype hit = rest.indexOf(';');
            line += common::ExtractFieldBytes(hit < 0 ? rest : rest.first(hit), 0);
            more = hit >= 0;
            if (more)
                rest = rest.sliced(hit + 1);
        }
        out.write(line);
    }
    if (store.format().finalBreak)
        out.endLine();
    out.commit();
    return true;
}

} // namespace listing
