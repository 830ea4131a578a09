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
#include "mailing/mail_window_fields.h"
#include "platform/mail_message.h"
#include "platform/smtp_client.h"

#include <QString>
#include <QStringList>

namespace mailing {

struct RecipientRow;

// How the last run ended.
struct MailRunSummary {
    bool started = false;   // the list was read and its rows walked
    bool completed = false; // every row walked or stopped, list written
    bool stopped = false;   // the stop request ended it
    bool cancelled = false; // Cancel at the default-text question
    bool loginRefused = false; // the server refused the login, which ended the run
    QString listFile;       // the list that was read
    int rows = 0;           // lines of the list, blank ones included
    int sent = 0;
    int failed = 0;
    int emptyMessages = 0;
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

    platform::SmtpClient IdSMTP;
    platform::MailMessage IdMessage;

private:
    struct RunGuard;
    enum class RowEnd { Next, Cancelled, LoginRefused };

    RowEnd processRow(int row, QString& line);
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
};

} // namespace mailing
