#include "mailing/mailing_list_builder.h"

#include "common/record_fields.h"
#include "common/trimmed.h"
#include "customers/product_files.h"
#include "listing/customer_rows.h"
#include "mailing/mail_journal.h"
#include "mailing/opt_out_list.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"
#include "platform/errors.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

namespace mailing {

namespace {

// Cells of the list rows (column = record field + 1).
constexpr int kNumberCell = 1;
constexpr int kDateCell = 2;
constexpr int kNameCell = 4;
constexpr int kFirstNameCell = 5;
constexpr int kEmailCell = 7;

using Selection = std::vector<qsizetype>; // rows, in the order they go into the list

Selection selectAll(const listing::CustomerRows& rows)
{
    Selection out(static_cast<size_t>(rows.rowCount()));
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        out[size_t(row)] = row;
    return out;
}

Selection selectTodaysDate(const listing::CustomerRows& rows, const QDate& today)
{
    const platform::datefmt::DateReader reader;
    Selection out;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        const QString cell = rows.cellText(row, kDateCell);
        const auto date = reader.read(cell);
        if (!date)
            throw platform::ConvertError::notADate(cell);
        if (date->date.day() == today.day() && date->date.month() == today.month())
            out.push_back(row);
    }
    return out;
}

// The rows from the last customer numbered `from` up to the first numbered
// `to`; nullopt with the outcome to report when there is no such range.
std::optional<Selection> selectNumberRange(const listing::CustomerRows& rows, const QString& from,
                                           const QString& to, BuildOutcome& failure)
{
    const qsizetype last = rows.rowCount() - 1;
    qsizetype start = -1;
    qsizetype end = (to.isEmpty() || to == QStringView(kMaxNum)) ? last : -1;
    for (qsizetype row = 0; row <= last; ++row) {
        const QString number = rows.cellText(row, kNumberCell);
        if (number == from)
            start = row;
        if (number == to && end == -1) {
            end = row;
            break;
        }
    }
    if (end < start) {
        failure = BuildOutcome::InvalidSelection;
        return std::nullopt;
    }
    if (start == -1 || end == -1) {
        failure = BuildOutcome::NoDataFound;
        return std::nullopt;
    }
    // Every customer of the range once, each by its own row, also where
    // several share a number.
    Selection out;
    out.reserve(size_t(end - start + 1));
    for (qsizetype row = start; row <= end; ++row)
        out.push_back(row);
    return out;
}

// The names of the product files in the data folder. A folder that cannot
// be listed is an error: read as "no product files", criterion 4 would
// select every customer.
QSet<QString> productFileNames(const QString& dataFolder)
{
    const QString suffix = QLatin1String(customers::kProductFileSuffix);
    QSet<QString> present;
    for (const QString& name : platform::folderEntries(dataFolder))
        if (name.endsWith(suffix))
            present.insert(name);
    return present;
}

Selection selectByProduct(const listing::CustomerRows& rows, const QString& dataFolder, const QString& product,
                          bool holding)
{
    // One look at the folder instead of one per customer: most customers
    // have no product file.
    const QString suffix = QLatin1String(customers::kProductFileSuffix);
    const QSet<QString> present = productFileNames(dataFolder);

    Selection out;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        const QString number = rows.cellText(row, kNumberCell);
        QString listText;
        if (customers::isSafeProductNumber(number) && present.contains(number + suffix)) {
            if (const auto lines = customers::readProductFile(dataFolder, number)) {
                for (const QString& line : *lines)
                    listText += line + QStringLiteral("\r\n");
            }
        }
        if (listText.contains(product) == holding)
            out.push_back(row);
    }
    return out;
}

// The bytes of a row for a Windows-1252 customer file: its fields as the
// file's bytes, half a million rows without decoding one.
QByteArray storedRowLine(QByteArrayView line, const QByteArray& subject)
{
    QByteArray out;
    for (const int cell : {kNameCell, kFirstNameCell, kEmailCell}) {
        out += common::extractFieldBytes(line, cell - 1);
        out += ';';
    }
    out += subject;
    out += kBuilderRowTail;
    return out;
}

// Takes the customers whose address is on the opt-out list out of the
// selection; returns how many.
qsizetype leaveOutOptedOut(const listing::CustomerRows& rows, Selection& selected, const QString& optOutFile)
{
    const OptOutList optOuts = OptOutList::load(optOutFile.isEmpty() ? optOutListPath() : optOutFile);
    if (optOuts.isEmpty())
        return 0;
    const auto kept = std::remove_if(selected.begin(), selected.end(), [&](qsizetype row) {
        return optOuts.contains(rows.cellText(row, kEmailCell));
    });
    const qsizetype left = qsizetype(selected.end() - kept);
    selected.erase(kept, selected.end());
    return left;
}

// The rows as a new recipient list: Windows-1252 unless a character needs
// UTF-8 with a mark (or the bytes would be taken for UTF-8).
void writeRows(const listing::CustomerRows& rows, const Selection& selected, const QString& subject,
               const QString& listFile)
{
    const customers::CustomerStore& store = rows.store();
    const std::optional<QByteArray> ansiSubject = store.storesUtf8() ? std::nullopt : store.toStored(subject);
    platform::TextFormat format; // a new list: Windows-1252, CR LF
    const qsizetype count = qsizetype(selected.size());
    if (ansiSubject) {
        // A Windows-1252 customer file and a subject it can hold: the fields
        // go out as the file's bytes.
        platform::writeStoredLines(
            listFile, count, [&](qsizetype i) { return storedRowLine(rows.storedLine(selected[size_t(i)]), *ansiSubject); },
            format);
        return;
    }
    platform::writeTextFile(
        listFile, count,
        [&](qsizetype i) {
            const qsizetype row = selected[size_t(i)];
            return builderRowLine(rows.cellText(row, kNameCell), rows.cellText(row, kFirstNameCell),
                                  rows.cellText(row, kEmailCell), subject);
        },
        format);
}

void ensureListFolder(const QString& listFile)
{
    const QString folder = QFileInfo(listFile).path();
    if (!platform::folderExists(folder) && !platform::createFolder(folder))
        throw platform::FileError::createFolderFailed(folder, errno);
}

// Replaces the list by `write` while holding its lock, ending the journal
// of the list's last run first; who holds the list when another does.
std::optional<ListHolder> replaceList(const QString& listFile, const std::function<void()>& write)
{
    const ListLock lock(listFile);
    if (!lock.held())
        return lock.holder();
    endJournal(listFile);
    write();
    return std::nullopt;
}

} // namespace

int effectiveCriterion(const MailingListRequest& request)
{
    const int c = request.criterion;
    if (c == NumberRange && common::isBlank(request.from) && common::isBlank(request.to))
        return AllCustomers;
    if ((c == HoldingProduct || c == LackingProduct) && common::isBlank(request.product))
        return AllCustomers;
    return c;
}

BuildResult buildMailingList(const MailingListRequest& request)
{
    const QString given = common::trimmed(request.subject);
    const QString subject = given.isEmpty() ? QString::fromUtf16(kDefaultSubject) : given;
    const QString from = common::trimmed(request.from);
    const QString to = common::trimmed(request.to);
    const QString product = common::trimmed(request.product);
    const int criterion = effectiveCriterion(request);

    if (!platform::fileExists(request.customerFile))
        return {BuildOutcome::NoCustomerFile, 0, {}};
    ensureListFolder(request.listFile);
    listing::CustomerRows rows; // the customer file as the customer list shows it
    rows.fill(request.customerFile);

    Selection selected;
    switch (criterion) {
    case TodaysDate:
        selected = selectTodaysDate(rows, request.today);
        break;
    case NumberRange: {
        BuildOutcome failure = BuildOutcome::NoDataFound;
        std::optional<Selection> range = selectNumberRange(rows, from, to, failure);
        if (!range)
            return {failure, 0, {}};
        selected = std::move(*range);
        break;
    }
    case HoldingProduct:
    case LackingProduct:
        selected = selectByProduct(rows, request.dataFolder, product, criterion == HoldingProduct);
        break;
    default:
        selected = selectAll(rows);
        break;
    }

    const qsizetype optedOut = leaveOutOptedOut(rows, selected, request.optOutFile);
    // Every row carries the subject, which is never blank: any selected
    // customer makes a list worth writing.
    if (selected.empty())
        return {BuildOutcome::NoDataFound, 0, {}, optedOut};
    if (const std::optional<ListHolder> holder = replaceList(request.listFile, [&] {
            writeRows(rows, selected, subject, request.listFile);
        }))
        return {BuildOutcome::ListInUse, 0, *holder, optedOut};
    return {BuildOutcome::ListCreated, qsizetype(selected.size()), {}, optedOut};
}

} // namespace mailing
