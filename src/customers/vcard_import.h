#pragma once
// Customers from a vCard file into the customer file.
//
// Every card becomes a new customer at the end of the file: with its own
// customer number when it carries one that is free, else with the next free
// number (counted on from the number suggestion, skipping numbers that any
// card of the file carries, that a customer has, or that a product file is
// left under); with the card's date of entry, else today's date; its products
// in a new product file.
//
// A card is a customer already when its e-mail address (compared without
// regard to case) or its own customer number is in the file, or belongs to a
// card taken earlier in this import. Such cards are skipped or added anyway,
// as the caller chooses after check() has counted them.
//
// The file is read twice: check() reads every card and finds every fault
// before anything changes; run() adds the cards, writes the product files,
// and then writes the customer file once, atomically. A failure, or a stop
// asked for between cards, leaves the customer file as it was and removes
// the product files the import made.
#include "customers/key_set.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class MappedFile;
}

namespace customers {
class CustomerStore;
}

namespace customers::vcard {

struct CardCustomer;

struct ImportCheck {
    qsizetype cards = 0;
    qsizetype existing = 0; // cards that are customers already
};

enum class ExistingCards { Skip, Add };

struct ImportResult {
    qsizetype added = 0;
    qsizetype skipped = 0;
    qsizetype firstAdded = -1; // the record line of the first customer added
};

// run() ended because its caller asked it to stop.
class ImportStopped : public platform::AppError {
public:
    ImportStopped();
};

class CustomerImport {
public:
    // The store holds the customer file as it is on disk (a store without
    // lines gets the header line); the data folder ends with '/'. Throws
    // FileError when the vCard file cannot be read.
    CustomerImport(const QString& vcardPath, CustomerStore& store, const QString& dataFolder);
    ~CustomerImport();

    // Reads every card. Throws ReadError (NoCards for a file without one),
    // ImportStopped when stop() says so between cards.
    ImportCheck check(const std::function<bool()>& stop = {});
    // Adds the cards (check() first, if it has not run) and writes the
    // customer file. Throws FileError, ImportStopped; then the store holds its
    // lines as before (though perhaps in another encoding) and no product
    // file of this import is left.
    ImportResult run(ExistingCards choice, const QString& customerFile, const std::function<bool()>& stop = {});

private:
    QString emailKey(const QString& email) const;
    QString nextFreeNumber(const KeySet& assigned);
    bool numberFree(const QString& number, const KeySet& assigned) const;

    std::unique_ptr<platform::MappedFile> m_file;
    QByteArray m_converted; // a UTF-16 file as UTF-8
    QByteArrayView m_data;
    CustomerStore& m_store;
    QString m_dataFolder;

    KeySet m_existingNumbers; // of the customers in the file
    KeySet m_existingEmails;
    KeySet m_cardNumbers;           // every card's own number
    QSet<QString> m_productNumbers; // numbers with a product file
    QString m_nextNumber;           // the first candidate for a free number
    qint64 m_highestNumber = 0;     // of the numbers that are digits alone
    bool m_checked = false;
};

} // namespace customers::vcard
