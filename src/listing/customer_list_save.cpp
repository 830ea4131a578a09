#include "listing/customer_list_save.h"

#include "common/record_fields.h"
#include "customers/customer_record.h"
#include "listing/customer_rows.h"
#include "platform/text_file.h"

namespace listing {

namespace {

// A row's cells as shown: each field trimmed, 15 of them, short lines filled
// up with empty cells and fields after the 15th dropped.
QByteArray shownLine(QByteArrayView rest)
{
    QByteArray line;
    bool more = true;
    for (int field = 0; field < customers::kFieldCount; ++field) {
        if (field > 0)
            line += ';';
        if (!more)
            continue;
        const qsizetype hit = rest.indexOf(';');
        line += common::extractFieldBytes(hit < 0 ? rest : rest.first(hit), 0);
        more = hit >= 0;
        if (more)
            rest = rest.sliced(hit + 1);
    }
    return line;
}

} // namespace

bool writeSortedList(const CustomerRows& rows, const QString& path)
{
    if (rows.rowCount() == 0)
        return false;
    const customers::CustomerStore& store = rows.store();
    const QByteArray header = *store.toStored(customers::headerLine()); // ASCII: every form holds it
    // In the customer file's own form, by the rules of every text file: the
    // cells kept may read differently from the whole line (a Windows-1252
    // file whose other bytes are valid UTF-8 gets a mark).
    platform::TextFormat format = store.format();
    platform::writeStoredLines(
        path, rows.rowCount() + 1,
        [&](qsizetype i) { return i == 0 ? header : shownLine(rows.storedLine(i - 1)); }, format);
    return true;
}

} // namespace listing
