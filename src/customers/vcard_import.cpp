/*
 * Imports a vCard file's customers into the customer store. The constructor maps the file,
 * converts UTF-16 to UTF-8 when needed, and collects the store's numbers, e-mail keys and the
 * numbers that already own product files. check counts cards and duplicates and records every
 * number the cards carry. run appends the cards, writes their product files and saves the store,
 * calling check first if it has not run. Any failure in run removes what it added before
 * rethrowing.
 */
#include "customers/vcard_import.h"

#include "common/trimmed.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/number_suggestion.h"
#include "customers/product_files.h"
#include "customers/vcard_reader.h"
#include "platform/atomic_file.h"
#include "platform/date_format.h"
#include "platform/mapped_file.h"
#include "platform/text_file.h"

#include <QDate>

#include <cerrno>

namespace customers::vcard {

namespace {

// The field at a position of a stored line, its blanks and control
// characters at both ends left out.
QByteArrayView storedField(QByteArrayView line, int position)
{
    // Skips `position` semicolons, so a line with fewer fields yields an empty view; bytes up to
    // space count as blanks, so " 1001\r" gives "1001".
    qsizetype start = 0;
    for (int k = 0; k < position; ++k) {
        const qsizetype semicolon = line.indexOf(';', start);
        if (semicolon < 0)
            return {};
        start = semicolon + 1;
    }
    qsizetype end = line.indexOf(';', start);
    if (end < 0)
        end = line.size();
    while (start < end && static_cast<unsigned char>(line[start]) <= ' ')
        ++start;
    while (end > start && static_cast<unsigned char>(line[end - 1]) <= ' ')
        --end;
    return line.sliced(start, end - start);
}

std::optional<qint64> digitsValue(QStringView number)
{
    // Only 1 to 18 plain digits qualify, which keeps the value within qint64; a sign or any other
    // character gives no value.
    if (number.isEmpty() || number.size() > 18)
        return std::nullopt;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return number.toLongLong();
}

} // namespace

ImportStopped::ImportStopped()
    : platform::AppError(QStringLiteral("the import was stopped"))
{
}

CustomerImport::CustomerImport(const QString& vcardPath, CustomerStore& store, const QString& dataFolder)
    : m_file(std::make_unique<platform::MappedFile>(vcardPath))
    , m_store(store)
    , m_dataFolder(dataFolder)
{
    // m_data views either the mapped bytes or the converted copy in m_converted, so m_converted
    // must outlive every read of m_data.
    m_data = m_file->bytes();
    if (std::optional<QByteArray> utf8 = utf16AsUtf8(m_data)) {
        m_converted = std::move(*utf8);
        m_data = m_converted;
    }
    // An empty store gets its header first, so customer lines start at index 1.
    if (m_store.lineCount() == 0)
        m_store.append(headerLine());

    for (qsizetype i = 1; i < m_store.lineCount(); ++i) {
        const QByteArrayView line = m_store.lineBytes(i);
        const QString number = m_store.fromStored(storedField(line, PosNumber));
        if (!number.isEmpty()) {
            m_existingNumbers.insert(number);
            if (const std::optional<qint64> value = digitsValue(number))
                m_highestNumber = qMax(m_highestNumber, *value);
        }
        if (const QByteArrayView email = storedField(line, PosEmail); !email.isEmpty())
            m_existingEmails.insert(emailKey(m_store.fromStored(email)));
    }
    m_productNumbers = numbersWithProductFiles(dataFolder);
    // The fallback covers stores whose highest number the suggestion cannot count; for example, a
    // store holding only "5000000000" starts at "5000000001".
    m_nextNumber = SuggestCustomerNumber(m_store);
    if (m_nextNumber.isEmpty())
        m_nextNumber = QString::number(m_highestNumber + 1);
}

CustomerImport::~CustomerImport() = default;

QString CustomerImport::emailKey(const QString& email) const
{
    return email.toCaseFolded();
}

bool CustomerImport::numberFree(const QString& number, const KeySet& assigned) const
{
    // A number already used by a product file counts as taken too, so a new customer never gets a
    // file that is already there.
    return !m_existingNumbers.contains(number) && !assigned.contains(number) && !m_productNumbers.contains(number);
}

QString CustomerImport::nextFreeNumber(const KeySet& assigned)
{
    for (;;) {
        const QString candidate = m_nextNumber;
        // The counter moves past each candidate before it is tested, so a refused candidate is
        // never offered again.
        QString following = SuggestCustomerNumber(candidate);
        if (following.isEmpty()) {
            // Past what the suggestion counts: on from the highest plain number.
            m_highestNumber = qMax(m_highestNumber, digitsValue(candidate).value_or(0));
            following = QString::number(m_highestNumber + 1);
        }
        m_nextNumber = following;
        // Numbers the file's cards carry stay theirs.
        if (numberFree(candidate, assigned) && !m_cardNumbers.contains(candidate))
            return candidate;
    }
}

ImportCheck CustomerImport::check(const std::function<bool()>& stop)
{
    Reader reader(m_data);
    reader.setKeysOnly(true);
    CardCustomer card;
    ImportCheck result;
    KeySet takenNumbers, takenEmails; // of the cards that will be added
    while (reader.next(card)) {
        if (stop && stop())
            throw ImportStopped();
        m_file->release(reader.offset());
        const QString& number = card.fields[PosNumber];
        const QString email = emailKey(card.fields[PosEmail]);
        // A card counts as existing when its e-mail key or its number is in the store or in an
        // earlier new card of this file; only new cards enter the taken sets.
        const bool existing = (!email.isEmpty() && (m_existingEmails.contains(email) || takenEmails.contains(email)))
            || (!number.isEmpty() && (m_existingNumbers.contains(number) || takenNumbers.contains(number)));
        if (existing) {
            ++result.existing;
        } else {
            if (!number.isEmpty())
                takenNumbers.insert(number);
            if (!email.isEmpty())
                takenEmails.insert(email);
        }
        // Every card's number is kept, duplicate or not, so nextFreeNumber never hands out a
        // number that another card of the file carries.
        if (!number.isEmpty())
            m_cardNumbers.insert(number);
    }
    result.cards = reader.cards();
    if (result.cards == 0)
        throw ReadError(ReadProblem::NoCards, 0, 0);
    m_checked = true;
    return result;
}

ImportResult CustomerImport::run(ExistingCards choice, const QString& customerFile, const std::function<bool()>& stop)
{
    if (!m_checked)
        check(stop);
    const qsizetype linesBefore = m_store.lineCount();
    const QString today = platform::datefmt::formatShortDate(QDate::currentDate());
    QStringList createdFiles;
    ImportResult result;
    try {
        Reader reader(m_data);
        CardCustomer card;
        KeySet assigned, takenEmails; // of the cards added
        while (reader.next(card)) {
            if (stop && stop())
                throw ImportStopped();
            m_file->release(reader.offset());
            QString number = card.fields[PosNumber];
            const QString email = emailKey(card.fields[PosEmail]);
            const bool existing =
                (!email.isEmpty() && (m_existingEmails.contains(email) || takenEmails.contains(email)))
                || (!number.isEmpty() && (m_existingNumbers.contains(number) || assigned.contains(number)));
            // With any other choice, existing cards are added as well, getting a free number when
            // theirs is taken.
            if (existing && choice == ExistingCards::Skip) {
                ++result.skipped;
                continue;
            }
            // Replacing blank, unsafe or taken numbers gives each added record its own safe
            // product-file path, so the dereference below always has a value.
            if (number.isEmpty() || !isSafeProductNumber(number) || !numberFree(number, assigned))
                number = nextFreeNumber(assigned);
            assigned.insert(number);
            if (!email.isEmpty())
                takenEmails.insert(email);

            card.fields[PosNumber] = number;
            if (card.fields[PosDate].isEmpty())
                card.fields[PosDate] = today;
            m_store.append(joinCustomerFields(card.fields));
            if (result.firstAdded < 0)
                result.firstAdded = m_store.lineCount() - 1;
            ++result.added;

            if (!card.products.isEmpty()) {
                const QString path = *productFilePath(m_dataFolder, number);
                platform::TextFormat format;
                // Written to disk in one go below, before the customer file.
                if (!platform::createFileExclusively(path, platform::composeText(card.products, format),
                                                     platform::Flush::Later))
                    throw platform::FileError::writeFailed(path, EEXIST);
                createdFiles << path;
            }
        }
        // One flush of the folder puts every new product file on disk before the customer file
        // that names them is saved.
        if (!createdFiles.isEmpty())
            platform::flushFileSystem(m_dataFolder);
        m_store.save(customerFile);
    } catch (...) {
        // On any failure, the lines this run appended are removed from the end and the files it
        // created are deleted, then the error is rethrown.
        while (m_store.lineCount() > linesBefore)
            m_store.remove(m_store.lineCount() - 1);
        for (const QString& path : createdFiles)
            platform::tryDeleteFile(path);
        throw;
    }
    return result;
}

} // namespace customers::vcard
