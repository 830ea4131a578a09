#pragma once
// The mail subsystem's message texts in German (language 0) and English
// (every other language value).
#include <QString>
#include <QStringList>

namespace mailing {

struct MailTexts {
    QString listNotFoundQuestion;
    QString listNotFound;        // appended to RunErrorText, starts with a blank
    QString sendQuestion;        // %1 count, %2 list file name
    QString mailingStarted;
    QString resumeQuestion;      // %1 list file name, %2 its start, %3 mails it had sent, %4 notes
    QString resumeUncertainNote; // %1 rows left uncertain
    QString resumeUnmatchedNote; // %1 sent rows the list no longer holds
    QString resumeListChangedNote;
    QString resumeFilesChangedNote;
    QString resendUncertainQuestion; // %1 rows left uncertain
    QString journalUnreadableQuestion; // %1 journal file name
    QString notResumedUnmatched;  // %1 rows, %2 start of that run, %3 list file name
    QString notResumedUnreadable; // %1 journal file name
    QString listReplaced;        // %1 list file name, %2 journal file name
    QString journalWriteFailed;  // %1 recipient, %2 its outcome, %3 the error
    QString outcomeSent, outcomeFailed, outcomeUncertain;
    QString uncertainNote;       // after the sent count; %1 uncertain mails
    QString interruptedRunNote;  // the editor: %1 list file name, %2 start, %3 mails sent
    QString expectedEnd;         // %1 the time a throttled run should end
    QString retryWaiting;        // %1 time of the next try, %2 retry number, %3 retry limit
    QString defaultTextCaption;
    QString defaultTextQuestion;
    QString emptyMail;           // appended to RunErrorText
    QString invalidAddress;      // a row's marker: no address, or the server refused it
    QString serverRefused;       // a row's marker: %1 the server's reply
    QString sendFailed;          // a row's marker: %1 what went wrong (no reply)
    QString deliveryUncertain;   // a row's marker: %1 the server, %2 the time
    QString messageNotText;      // appended to RunErrorText: the row's file is binary
    QString messageTooLarge;     // appended to RunErrorText: the row's file is too large; %1 the limit in MB
    QString mailingAborted;
    QString mailsSent;           // follows the count
    QString optedOut;            // the marker of a row whose address is on the opt-out list
    QString optedOutCount;       // after mailsSent when rows were opted out; %1 how many
    QString mailError;
    QString loginRefused;        // the server refused the account's login
    QString loginRefusedRunEnds; // added to it when a run ends there
    QString accountIncomplete;
    QString defaultFileMissingQuestion;
    QString portCaption;
    QString portQuestion;
    QStringList defaultMessage;  // the default message text, one line each
};

const MailTexts& mailTexts(int language);

} // namespace mailing
