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
// IsRunning() says when one is active, and StartMailing / RunMailing do
// nothing then.
//
// A run keeps a journal beside the list (mail_journal.h): each row's outcome
// is on disk before the next mail goes out, so a run that is killed can be
// resumed without sending twice. A temporary failure (a 4xx answer, a
// dropped connection) is tried again after growing pauses, and a program
// setting can limit the mails per minute (app_config.h); the stop request
// ends either wait at once.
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
    bool interruptedFound = false; // the list's last run had not finished
    bool resumed = false;   // and this run sent only what it had not sent
    int skipped = 0;        // rows that run had sent
    QString listFile;       // the list that was read
    int rows = 0;           // lines of the list, blank ones included
    int sent = 0;
    int failed = 0;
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
    void StartMailing();
    // One run over ListFile (the default list when blank).
    void RunMailing();
    // Stop button: the run ends after the row in progress.
    void RequestStop() { StopRequested = true; }
    bool IsRunning() const { return m_running; }
    const MailRunSummary& lastRun() const { return m_summary; }

    // Composes every row's mail of ListFile (the default list when blank) as
    // a run does, opt-out list included, and writes each into `folder` as
    // "<row>-<address>.eml" instead of sending it. Nothing is sent, no
    // marker written, no journal made; no question is asked. Without
    // account data or a list nothing starts (the reason in the status
    // panel). Throws FileError when the folder cannot be made or a file not
    // written, or the opt-out list cannot be read.
    DryRunSummary DryRun(const QString& folder);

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
    void ClearMessageFields();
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
    // Whether a port other than 25 is confirmed before each send. The
    // command line turns it off: it uses the port as stored.
    bool ConfirmUnusualPort = true;
    ResumeChoice Resume = ResumeChoice::Ask;

    platform::SmtpClient IdSMTP;
    platform::MailMessage IdMessage;

private:
    struct RunGuard;
    enum class RowEnd { Next, Cancelled, LoginRefused };
    // Read from the program settings at the start of a run.
    struct Pacing {
        std::chrono::milliseconds interval{0}; // between two sends; 0 no limit
        int retryLimit = 0;
        QList<double> retryPauses; // seconds
    };

    bool hasAccountData() const; // host, user, password and port filled in
    // One row of a dry run (mail_dry_run.cpp).
    void dryRunRow(int i, const QString& line, const QString& folder, int digits, DryRunSummary& summary);

    // The failure of a send that is not tried again: its box; false.
    bool mailFailed(const std::exception& e);
    // False for Cancel at the question.
    bool chooseResume(int sentBefore, const QString& listPath);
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
    // Writes the outcome into the row: the send time, or RunErrorText after
    // `failure` was added to it.
    void markRow(int i, RecipientRow& row, QString& line, bool sent, const QString& failure = {});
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
    MailJournal* m_journal = nullptr;   // of the run under way
    OptOutListWatch m_optOuts;          // looked at before every row
    Pacing m_pacing;
    std::chrono::steady_clock::time_point m_lastSend{};
    QString m_runStatus; // the status panel's text while the run goes on
};

} // namespace mailing
