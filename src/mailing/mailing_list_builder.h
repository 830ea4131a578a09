#pragma once
// Building a mailing list from the customer file: the customers that meet one
// criterion become recipient rows (name, first name, e-mail, subject and three
// blank columns) of a new recipient list, replacing what the file held.
//
//   0 every customer
//   1 the customers whose date has today's day and month, in any year
//   2 the customers from the one numbered `from` to the one numbered `to`
//     ("MaxNum" or nothing: to the last), in file order
//   3 the customers whose product list contains the product text
//   4 the customers whose product list does not contain it
#include "mailing/list_lock.h"

#include <QDate>
#include <QString>

namespace mailing {

enum SelectionCriterion {
    AllCustomers = 0,
    TodaysDate = 1,
    NumberRange = 2,
    HoldingProduct = 3,
    LackingProduct = 4,
};

inline constexpr char16_t kMaxNum[] = u"MaxNum";          // `to`: up to the last customer
inline constexpr char16_t kDefaultSubject[] = u"Mailing"; // the subject when none is given

struct MailingListRequest {
    int criterion = AllCustomers;
    QString from, to, product; // criterion 2; criteria 3 and 4
    QString subject;
    QString customerFile;
    QString dataFolder; // where the customers' product files are, ending with '/'
    QString listFile;   // the recipient list to write
    QString optOutFile; // customers whose address is on it are left out; "" the program's list
    QDate today;
};

enum class BuildOutcome {
    NoCustomerFile,   // nothing to read: nothing said, nothing written
    InvalidSelection, // criterion 2: `from` found, `to` not after it
    NoDataFound,      // no customer selected (or criterion 2 found no range)
    ListInUse,        // a mailing run (or the editor) holds the list: nothing written
    ListCreated,
};

struct BuildResult {
    BuildOutcome outcome = BuildOutcome::NoCustomerFile;
    qsizetype rows = 0;
    ListHolder holder; // ListInUse: who holds the list
    qsizetype optedOut = 0; // selected customers left out for the opt-out list
};

// Criterion 2 without `from` and `to`, and 3 or 4 without a product text
// (all trimmed), select every customer.
int effectiveCriterion(const MailingListRequest& request);

// Reads the customer file, selects, leaves out the customers on the opt-out
// list and writes the list (atomically, as a new recipient list), creating
// the list's folder when it is missing. The list is replaced under its lock,
// and the journal of its last run goes first: nothing of the old list's run
// is merged into the new one.
// Throws FileError (also for an opt-out list that cannot be read), and ConvertError for a date that is none under
// criterion 1; nothing is written then.
BuildResult buildMailingList(const MailingListRequest& request);

} // namespace mailing
