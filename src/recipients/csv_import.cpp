#include "recipients/csv_import.h"

#include "common/trimmed.h"

#include <algorithm>

namespace recipients {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kLf = QLatin1Char('\n');
constexpr int kEmailValue = 2; // the third value

// The quotation mark that closes a quoted field opened at `open`: the first
// one after it that is not doubled; -1 when there is none.
qsizetype closingQuote(QStringView text, qsizetype open)
{
    qsizetype q = text.indexOf(kQuote, open + 1);
    while (q >= 0 && q + 1 < text.size() && text[q + 1] == kQuote)
        q = text.indexOf(kQuote, q + 2);
    return q;
}

// Reads records from lines; a quoted field that holds line breaks takes in
// the lines up to its closing mark.
class RecordReader {
public:
    RecordReader(qsizetype count, const platform::LineAt& lineAt, QStringView sep)
        : m_count(count)
        , m_lineAt(lineAt)
        , m_sep(sep)
    {
    }
    bool atEnd() const { return m_next >= m_count; }
    ImportRecord next();

private:
    // The closing mark of the quoted field opened at `open` in m_text, with
    // the lines it needs joined to m_text; -1 (m_text as it was) when no
    // later mark closes it.
    qsizetype closeQuoted(qsizetype open);

    qsizetype m_count;
    const platform::LineAt& m_lineAt;
    QStringView m_sep;
    qsizetype m_next = 0; // the first line of the next record
    QString m_text;       // the record's lines, joined by LF
    qsizetype m_used = 0; // how many lines m_text holds
};

qsizetype RecordReader::closeQuoted(qsizetype open)
{
    const qsizetype size = m_text.size();
    const qsizetype used = m_used;
    qsizetype from = open;
    while (true) {
        const qsizetype q = closingQuote(m_text, from);
        if (q >= 0)
            return q;
        if (m_next + m_used >= m_count) {
            m_text.truncate(size);
            m_used = used;
            return -1;
        }
        // The search goes on in the next line; a mark at the end of this one
        // was not doubled (an LF follows it).
        from = m_text.size() - 1;
        m_text += kLf;
        m_text += m_lineAt(m_next + m_used);
        ++m_used;
    }
}

ImportRecord RecordReader::next()
{
    ImportRecord record;
    m_text = m_lineAt(m_next);
    m_used = 1;
    if (common::isBlank(m_text)) {
        record.blank = true;
        ++m_next;
        return record;
    }
    int index = 0;
    qsizetype p = 0;
    while (true) {
        QString value;
        const qsizetype close = p < m_text.size() && m_text[p] == kQuote ? closeQuoted(p) : -1;
        if (close >= 0) {
            value = QStringView(m_text).mid(p + 1, close - p - 1).toString();
            value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            p = close + 1;
        }
        // An unquoted field, or what stands between a closing mark and the
        // next separator, belongs to the value as written.
        qsizetype stop = m_text.indexOf(m_sep, p);
        if (stop < 0)
            stop = m_text.size();
        value += QStringView(m_text).mid(p, stop - p);
        p = stop;
        if (index < kDataColumns)
            record.values[size_t(index)] = std::move(value);
        ++index;
        if (p >= m_text.size())
            break;
        p += m_sep.size();
    }
    m_next += m_used;
    return record;
}

} // namespace

QString DetectSeparator(QStringView text)
{
    bool comma = false;
    bool fieldStart = true;
    int line = 0;
    for (qsizetype i = 0; i < text.size() && line < 4; ++i) {
        const QChar c = text[i];
        if (c == kQuote && fieldStart) {
            const qsizetype close = closingQuote(text, i);
            if (close >= 0) {
                i = close;
                fieldStart = false;
                continue;
            }
        }
        if (c == QLatin1Char(';'))
            return QStringLiteral(";");
        if (c == kLf)
            ++line;
        comma = comma || c == QLatin1Char(',');
        fieldStart = c == QLatin1Char(',') || c == kLf;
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

void forEachImportRecord(qsizetype count, const platform::LineAt& lineAt, QStringView sep,
                         const std::function<void(ImportRecord&&)>& take)
{
    if (sep.isEmpty())
        return;
    RecordReader reader(count, lineAt, sep);
    while (!reader.atEnd())
        take(reader.next());
}

std::vector<ImportRecord> importRecords(const QStringList& lines, QStringView sep)
{
    std::vector<ImportRecord> records;
    forEachImportRecord(lines.size(), [&](qsizetype i) { return lines[i]; }, sep,
                        [&](ImportRecord&& r) { records.push_back(std::move(r)); });
    return records;
}

bool isColumnNames(const ImportRecord& record)
{
    return !record.blank && !record.values[size_t(kEmailValue)].contains(QLatin1Char('@'));
}

ImportSummary importIntoTable(RecipientTable& table, qsizetype count, const platform::LineAt& lineAt,
                              QStringView sep)
{
    ImportSummary summary;
    const int rowsBefore = table.rowCount();
    table.clear();
    table.setRowCount(rowsBefore);
    int row = 0;
    bool first = true;
    forEachImportRecord(count, lineAt, sep, [&](ImportRecord&& record) {
        if (std::exchange(first, false) && isColumnNames(record)) {
            summary.columnNames = true;
            return;
        }
        ++row;
        if (row >= table.rowCount())
            table.setRowCount(row + 1); // records + 1 when that is not less than the row count
        if (!record.blank) {
            table.setRow(row, record.values);
            ++summary.rows;
        }
    });
    table.numberRows();
    return summary;
}

} // namespace recipients
