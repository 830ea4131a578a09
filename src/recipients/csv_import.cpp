#include "recipients/csv_import.h"

#include "common/trimmed.h"

#include <algorithm>

namespace recipients {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kLf = QLatin1Char('\n');

// Where the line starting at `pos` ends (its LF, or the text's end).
qsizetype lineEnd(QStringView text, qsizetype pos)
{
    const qsizetype lf = text.indexOf(kLf, pos);
    return lf < 0 ? text.size() : lf;
}

QStringView withoutCr(QStringView line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
}

// A quoted field starting at the quotation mark at `pos`: its value, and in
// `end` the position after the closing mark; false when it is never closed.
bool readQuoted(QStringView text, qsizetype pos, QString& value, qsizetype& end)
{
    value.clear();
    qsizetype p = pos + 1;
    while (true) {
        const qsizetype q = text.indexOf(kQuote, p);
        if (q < 0)
            return false;
        value += text.mid(p, q - p);
        if (q + 1 < text.size() && text[q + 1] == kQuote) {
            value += kQuote;
            p = q + 2;
            continue;
        }
        end = q + 1;
        return true;
    }
}

// One record from `pos`; `pos` moves past its line end. Quoted fields may
// span lines.
ImportRecord readRecord(QStringView text, qsizetype& pos, QStringView sep)
{
    ImportRecord record;
    const qsizetype start = pos;
    const qsizetype firstEnd = lineEnd(text, pos);
    QStringView firstLine = withoutCr(text.mid(start, firstEnd - start));
    if (common::IsBlank(firstLine)) {
        record.blank = true;
        pos = firstEnd + 1;
        return record;
    }
    int index = 0;
    qsizetype p = start;
    while (true) {
        QString value;
        const qsizetype end = lineEnd(text, p);
        qsizetype afterQuote = 0;
        if (p < text.size() && text[p] == kQuote && readQuoted(text, p, value, afterQuote)) {
            p = afterQuote;
            // Whatever stands between the closing mark and the next separator
            // belongs to the value, as written.
            const qsizetype lineStop = lineEnd(text, p);
            qsizetype stop = text.mid(p, lineStop - p).indexOf(sep);
            stop = stop < 0 ? lineStop : p + stop;
            value += withoutCr(text.mid(p, stop - p));
            p = stop;
        } else {
            qsizetype stop = text.mid(p, end - p).indexOf(sep);
            stop = stop < 0 ? end : p + stop;
            value = (stop == end ? withoutCr(text.mid(p, stop - p)) : text.mid(p, stop - p)).toString();
            p = stop;
        }
        if (index < kDataColumns)
            record.values[size_t(index)] = std::move(value);
        ++index;
        if (p < text.size() && text.mid(p).startsWith(sep)) {
            p += sep.size();
            continue;
        }
        break;
    }
    pos = lineEnd(text, p) + 1;
    return record;
}

} // namespace

QString DetectSeparator(QStringView text)
{
    bool comma = false;
    qsizetype pos = 0;
    for (int i = 0; i < 4 && pos <= text.size(); ++i) {
        const qsizetype end = lineEnd(text, pos);
        const QStringView line = text.mid(pos, end - pos);
        if (line.contains(QLatin1Char(';')))
            return QStringLiteral(";");
        comma = comma || line.contains(QLatin1Char(','));
        pos = end + 1;
    }
    return comma ? QStringLiteral(",") : QString();
}

ImportValues SplitImportLine(QStringView line, QStringView sep)
{
    ImportValues values;
    int i = 0;
    while (i < kDataColumns - 1) {
        const qsizetype at = line.indexOf(sep);
        if (at < 0)
            break;
        values[size_t(i++)] = line.left(at).toString();
        line = line.mid(at + sep.size());
    }
    const qsizetype at = line.indexOf(sep);
    values[size_t(i)] = (at < 0 ? line : line.left(at)).toString();
    return values;
}

void ForEachImportRecord(QStringView text, QStringView sep, const std::function<void(ImportRecord&&)>& take)
{
    if (sep.isEmpty())
        return;
    qsizetype pos = 0;
    while (pos < text.size())
        take(readRecord(text, pos, sep));
}

std::vector<ImportRecord> ImportRecords(QStringView text, QStringView sep)
{
    std::vector<ImportRecord> records;
    ForEachImportRecord(text, sep, [&](ImportRecord&& r) { records.push_back(std::move(r)); });
    return records;
}

void ImportIntoTable(RecipientTable& table, QStringView text, QStringView sep)
{
    const int rowsBefore = table.rowCount();
    table.clear();
    table.setRowCount(rowsBefore);
    int row = 0;
    ForEachImportRecord(text, sep, [&](ImportRecord&& record) {
        ++row;
        if (row >= table.rowCount())
            table.setRowCount(row + 1); // records + 1 when that is not less than the row count
        if (!record.blank)
            table.setRow(row, record.values);
    });
    table.numberRows();
}

} // namespace recipients
