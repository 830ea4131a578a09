#pragma once
// Sends one personalised mail per row of a recipient list through the SMTP
// account in the fields, and records in each row when its mail went out or
// why it failed.
//
// The dispatcher owns the mail window's state as data (fields()); a host
// (the mail window, or the command line) shows it and hears of every change
// through a MailDispatcherObserver. Questions and error boxes go through
// platform::dialogs(). Commands throw AppError for what they do not handle
// (a port that is not a number, a message file that cannot be read); the
// host shows it with platform::guarded.
//
// A run lets pending input through between rows (observer), so a host must
// keep a second run, a test mail or a list edit from starting meanwhile:
// isRunning() says when one is active, and startMailing / RunMailing do
// nothing then.
//
// A run holds the list's lock (list_lock.h) for its whole length, so no
// other run, builder or editor of any process works on the list meanwhile;
// a run that is refused says who holds it. It keeps a journal beside the
// list (mail_journal.h): each row's outcome is on disk before the next mail
// goes out, so a run that is killed can be resumed without sending twice.
// A temporary failure (a 4xx answer, a connection dropped before the mail
// was handed over) is tried again after growing pauses, and a program
// setting can limit the mails per minute (app_config.h); the stop request
// ends either wait at once. A mail whose final dot went out without a reply
// coming is uncertain: never tried again, marked as such, and left out by a
// resumed run unless the operator says otherwise. At its end the run writes
// the list back only when the file is still the one it read.
//
// Each question of a run (resume, send, default text, port) is asked at most
// once, before the first mail; a scheduled run asks none.
#include "mailing/list_lock.h"
#include "mailing/mail_window_fields.h"
#include "mailing/opt_out_list.h"
#include "platform/mail_message.h"
#include "platform/smtp_client.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace mailing {

struct RecipientRow;
struct RecipientList;
struct InterruptedRun;
class MailJournal;

// What a run does when the list's last run did not finish.
enum class ResumeChoice {
    Ask,    // ask the operator; in unattended mode: Whole
    Resume, // send only the rows that run did not send
    Whole,  // send every row, as any run does
};

// How the last run ended.
struct MailRunSummary {
    bool started = false;   // the list was read and its rows walked
    bool completed = false; // every row walked or stopped, list written
    bool stopped = false;   // the stop request ended it
    bool cancelled = false; // Cancel at the default-text question
    bool loginRefused = false; // the server refused the login, which ended the run
    bool listInUse = false; // another run, builder or editor held the list: nothing done
    ListHolder holder;      // who held it
    bool interruptedFound = false; // the list's last run had not finished
    bool resumed = false;   // and this run sent only what it had not sent
    bool notResumed = false; // Resume asked, but that run's journal does not fit the list: nothing done
    int skipped = 0;        // rows that run had sent (or left uncertain)
    bool listReplaced = false; // the list changed on disk during the run: not written, journal kept
    QString listFile;       // the list that was read
    int rows = 0;           // lines of the list, blank ones included
    int sent = 0;
    int failed = 0;
    int uncertain = 0;      // went out, but no reply came
    int emptyMessages = 0;
    int optedOut = 0;       // rows whose address is on the opt-out list
};

// How the last dry run ended.
struct DryRunSummary {
    bool started = false; // the list was read and its rows walked
    bool stopped = false; // by the stop request (or the end of the program)
    QString listFile;
    int rows = 0;         // lines of the list, blank ones included
    int written = 0;
    int optedOut = 0;
    QStringList problems; // "7: why" for each row whose mail could not be composed
};

class MailDispatcher {
public:
    MailDispatcher();
    ~MailDispatcher();
    MailDispatcher(const MailDispatcher&) = delete;
    MailDispatcher& operator=(const MailDispatcher&) = delete;

    // The window's fields. A host that changes them directly (the operator
    // typed) needs no notification; the dispatcher announces its own changes.
    MailWindowFields& fields() { return m_fields; }
    const MailWindowFields& fields() const { return m_fields; }
    void setObserver(MailDispatcherObserver* observer); // not owned; nullptr for none

    // Start button: empty the message fields, check the account fields and
    // run; without account data an error box (none in unattended mode).
    void startMailing();
    // One run over ListFile (the default list when blank).
    void RunMailing();
    // Stop button: the run ends after the row in progress.
    void requestStop() { StopRequested = true; }
    bool isRunning() const { return m_running; }
    const MailRunSummary& lastRun() const { return m_summary; }

    // Composes every row's mail of ListFile (the default list when blank) as
    // a run does, opt-out list included, and writes each into `folder` as
    // "<row>-<address>.eml" instead of sending it. Nothing is sent, no
    // marker written, no journal made; no question is asked. Without
    // account data or a list nothing starts (the reason in the status
    // panel). Throws FileError when the folder cannot be made or a file not
    // written, or the opt-out list cannot be read.
    DryRunSummary dryRun(const QString& folder);

    // Sends the mail now in the fields; sets MailFailed.
    void SendCurrentMail();
    // Composes and sends one message; true when the server took it. An SMTP
    // failure shows the mail error box (a refused login a box of its own)
    // and closes the connection.
    bool SendMailMessage(const QString& to, const QString& cc, const QStringList& body,
                         const QString& subject);
    // Loads the default message text, or offers to create it.
    void OpenDefaultMessageText();
    // "Delete fields": message, recipient, subject, attachment and row number
    // emptied, CurrentMessageFile too, progress 0, status panel empty.
    void clearMessageFields();
    // Closes the SMTP connection, if one is open.
    void Disconnect();

    QString ListFile;
    int Language = 0; // 0 German, any other value English
    bool StopRequested = false;
    bool UnattendedMode = false;
    bool MailFailed = false;
    QString RunErrorText;
    QString CurrentMessageFile;
    QString DefaultMessageFile;
    // Whether a port other than 25, 465 and 587 is confirmed, once per run
    // (and before a test mail). The command line turns it off: it uses the
    // port as stored. A scheduled run asks nothing either.
    bool ConfirmUnusualPort = true;
    ResumeChoice Resume = ResumeChoice::Ask;
    // Whether a resumed run sends the rows the interrupted one left
    // uncertain (the window asks; the command line has an option).
    bool ResendUncertain = false;

    platform::SmtpClient IdSMTP;
    platform::MailMessage IdMessage;

private:
    struct RunGuard;
    enum class RowEnd { Next, LoginRefused };
    // Read from the program settings at the start of a run.
    struct Pacing {
        std::chrono::milliseconds interval{0}; // between two sends; 0 no limit
        int retryLimit = 0;
        QList<double> retryPauses; // seconds
    };

    bool hasAccountData() const; // host, user, password and port filled in
    // One row of a dry run (mail_dry_run.cpp).
    void dryRunRow(int i, const QString& line, const QString& folder, int digits, DryRunSummary& summary);

    // The failure of a send that is not tried again: its box and the row's
    // marker (m_failureMarker); false.
    bool mailFailed(const std::exception& e);

    // The start of a run (mail_run_start.cpp). Each false ends the run
    // before anything is sent.
    // What a killed run left: the operator's choice, or the command line's.
    bool chooseResume(const InterruptedRun& interrupted, const QString& listPath);
    // The default-text and port questions, once; the port the run uses.
    bool askOnce(const RecipientList& list, const QSet<int>& skip);
    // Writes the list only when it is still the file the run read; false
    // (and says so) when another program changed it meanwhile.
    bool writeBack(const QString& listPath, RecipientList& list);
    // Waits, letting pending input through; false when the stop request
    // (or the end of the program) ended the wait.
    bool waitFor(std::chrono::milliseconds pause);
    // Keeps the sends of a run apart by the interval; false when stopped.
    bool paceSend();
    bool waitBeforeRetry(int attempt);
    void showExpectedEnd(int rowsLeft);

    RowEnd processRow(int row, QString& line);
    // The row's recipient, subject and attachment into the fields.
    void showRow(const RecipientRow& row);
    // The message text of CurrentMessageFile, its names filled in, and its
    // format into the fields; why not when the file is no message text.
    // Throws FileError when it cannot be read.
    std::optional<QString> loadRowMessage(int i, const RecipientRow& row);
    // The mail as SendMailMessage sends it, into IdMessage. Throws FileError
    // for an attachment that cannot be read.
    void fillMessage(const QString& to, const QString& cc, const QStringList& body, const QString& subject);
    // A row whose address is on the opt-out list gets its marker and no
    // mail; false for any other row.
    bool skipOptedOut(int i, RecipientRow& row, QString& line);
    QString sentStatus() const; // the status panel after a run
    // Writes the outcome into the row: the send time, or the row's own
    // failure text (also added to RunErrorText); then into the journal.
    void markRow(int i, RecipientRow& row, QString& line, RowResult result, const QString& failure = {});
    void setText(MailField field, QString& member, const QString& value);
    void setMessage(const QStringList& lines);
    void setFormat(MessageFormat format);
    void setProgress(int position, int maximum);
    void setStatus(const QString& text, PanelColour colour);
    void setConnectedPicture(bool connected);
    void notify(MailField field);
    void rowFinished(int row, RowResult result, const QString& recipient, const QString& marker);

    MailWindowFields m_fields;
    MailDispatcherObserver* m_observer = nullptr;
    MailRunSummary m_summary;
    bool m_running = false;
    bool m_loginRefused = false; // by the last SendMailMessage
    bool m_stoppedWhileWaiting = false; // by the last SendMailMessage: nothing was sent
    bool m_uncertain = false;           // by the last SendMailMessage: it may have gone out
    QString m_failureMarker;            // by the last SendMailMessage that failed: the row's marker
    int m_runPort = 25;                 // the port of the run under way, asked about once
    MailJournal* m_journal = nullptr;   // of the run under way
    OptOutListWatch m_optOuts;          // looked at before every row
    Pacing m_pacing;
    std::chrono::steady_clock::time_point m_lastSend{};
    QString m_runStatus; // the status panel's text while the run goes on
};

} // namespace mailing
