#pragma once
// The mail window's state as data, so that the dispatcher runs the same
// whether a window hosts it or the command line does. Member names are the
// window's control names.
#include <QString>
#include <QStringList>

namespace mailing {

enum class MessageFormat { Text = 0, Html = 1 };
enum class PanelColour { Navy, Maroon };

struct ProgressState {
    int position = 0;
    int maximum = 100;
    QString text; // shown beside the percentage (the expected end); "" for none
};

struct PanelState {
    QString text;
    PanelColour colour = PanelColour::Navy;
};

struct MailWindowFields {
    // account
    QString EditHost;
    QString EditPort;
    QString EditUser;
    QString MaskEdit; // password
    // the mail being sent
    QString EditMail;    // recipient
    QString EditSubject;
    QString EditPatch;   // attachment path
    QStringList Memo2;   // message text, one entry per line
    QString Edit1;       // row number
    MessageFormat SelHtml = MessageFormat::Text;
    // run display
    ProgressState ProgressBar1;
    PanelState PanelMessage;
    bool ImageConnect = false; // the "connected" picture shown (and "disconnected" hidden)
};

enum class MailField {
    EditHost, EditPort, EditUser, MaskEdit,
    EditMail, EditSubject, EditPatch, Memo2, Edit1, SelHtml,
    ProgressBar1, PanelMessage, ImageConnect,
};

// How a row ended, the one list of outcomes the run, its journal and its
// hosts share.
enum class RowResult {
    Sent,
    Failed,
    // The whole mail went out but no reply came: the server may have taken
    // it. Never sent again without the operator's word.
    Uncertain,
    EmptyMessage, // not sent: its message text is empty (not journaled)
    OptedOut, // the address is on the opt-out list: no mail, neither sent nor failed
    Written,  // a dry run wrote the mail into a file (marker: the file)
};

struct RowOutcome {
    int row = 0;        // counted from 1 as the operator sees it: the list's line (from 0) + 1
    int rowCount = 0;
    RowResult result = RowResult::Sent;
    QString recipient;  // as the row holds it
    QString marker;     // what column 6 now holds ("" for an empty message)
};

// What the host of a dispatcher hears. Every call comes on the thread that
// runs the dispatcher, from inside its commands.
class MailDispatcherObserver {
public:
    virtual ~MailDispatcherObserver();
    // A field of MailWindowFields has a new value; read it from fields().
    virtual void fieldChanged(MailField field);
    // A row is done (not called for blank lines).
    virtual void rowFinished(const RowOutcome& outcome);
    // Between rows: let pending input through (a window processes its
    // events here, which is how the stop button reaches a run).
    virtual void processPendingInput();
};

} // namespace mailing
