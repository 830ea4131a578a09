// Mailing runs, the test mail and the default text: the dispatcher's
// commands, hosted by the window. The window copies its fields into the
// dispatcher before a command and shows every field the dispatcher changes.
#include "mailing/gui/new_mail_window.h"

#include "common/trimmed.h"
#include "mailing/gui/status_panel.h"
#include "mailing/mail_texts.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/wait_cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimeEdit>
#include <QToolButton>

namespace mailing {

namespace {

// Marks the window busy for one dispatcher command, however it ends.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

QStringList editorLines(const QPlainTextEdit* editor)
{
    const QString text = editor->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

bool TFormNewMail::isRunActive() const
{
    return m_runActive;
}

void TFormNewMail::pushFields()
{
    MailWindowFields& f = Dispatcher.fields();
    f.EditHost = EditHost->text();
    f.EditPort = EditPort->text();
    f.EditUser = EditUser->text();
    f.MaskEdit = MaskEdit->text();
    f.EditMail = EditMail->text();
    f.EditSubject = EditSubject->text();
    f.EditPatch = EditPatch->text();
    f.Memo2 = editorLines(Memo2);
    f.Edit1 = Edit1->text();
    f.SelHtml = SelHtmlItemIndex() == 1 ? MessageFormat::Html : MessageFormat::Text;
    f.ProgressBar1 = {ProgressBar1->value(), ProgressBar1->maximum(), QString()};
    f.PanelMessage = {PanelMessage->text(), PanelMessage->textColour() == StatusPanel::maroon()
                                                ? PanelColour::Maroon
                                                : PanelColour::Navy};
    f.ImageConnect = !ImageConnect->isHidden();
}

void TFormNewMail::fieldChanged(MailField field)
{
    showField(field);
}

void TFormNewMail::showField(MailField field)
{
    const MailWindowFields& f = Dispatcher.fields();
    switch (field) {
    case MailField::EditHost: EditHost->setText(f.EditHost); break;
    case MailField::EditPort: EditPort->setText(f.EditPort); break;
    case MailField::EditUser: EditUser->setText(f.EditUser); break;
    case MailField::MaskEdit: MaskEdit->setText(f.MaskEdit); break;
    case MailField::EditMail: EditMail->setText(f.EditMail); break;
    case MailField::EditSubject: EditSubject->setText(f.EditSubject); break;
    case MailField::EditPatch: EditPatch->setText(f.EditPatch); break;
    case MailField::Memo2: Memo2->setPlainText(f.Memo2.join(QLatin1Char('\n'))); break;
    case MailField::Edit1: Edit1->setText(f.Edit1); break;
    case MailField::SelHtml: SetSelHtmlItemIndex(f.SelHtml == MessageFormat::Html ? 1 : 0); break;
    case MailField::ProgressBar1:
        ProgressBar1->setMaximum(qMax(1, f.ProgressBar1.maximum));
        ProgressBar1->setValue(f.ProgressBar1.position);
        // A throttled run shows when it should end.
        ProgressBar1->setFormat(f.ProgressBar1.text.isEmpty() ? QStringLiteral("%p%")
                                                              : QStringLiteral("%p% \u2013 ") + f.ProgressBar1.text);
        break;
    case MailField::PanelMessage:
        PanelMessage->setText(f.PanelMessage.text);
        PanelMessage->setTextColour(f.PanelMessage.colour == PanelColour::Maroon ? StatusPanel::maroon()
                                                                                  : StatusPanel::navy());
        break;
    case MailField::ImageConnect: showOnlinePicture(f.ImageConnect); break;
    }
}

void TFormNewMail::processPendingInput()
{
    // Between rows: the stop button, typing elsewhere and repainting get through.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TFormNewMail::setRunActive(bool active)
{
    m_runActive = active;
    // What would start another command on the dispatcher, change its fields
    // or open a dialog that holds the run up, waits until the run has ended.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ToolButton1, ToolButton2, ToolButton3, ToolButton8, ToolButton11, ToolButton12, ToolButton14,
             ToolButton19, CheckBox1, DateTimePicker1, DateTimePicker2, SelHtml})
        w->setEnabled(!active);
    for (QLineEdit* e : {EditHost, EditPort, EditUser, MaskEdit, EditMail, EditSubject, EditPatch})
        e->setReadOnly(active);
    Memo2->setReadOnly(active);
    ProgressBar1->setTextVisible(active);
    PanelMessage->setNote(active ? Texts.runActiveNote : QString());
    emit RunActiveChanged(active);
}

void TFormNewMail::startRun()
{
    if (m_busy)
        return;
    const BusyScope busy(m_busy);
    pushFields();
    setRunActive(true);
    platform::guarded([this] { Dispatcher.startMailing(); });
    setRunActive(false);
}

void TFormNewMail::ToolButton3Click()
{
    startRun();
}

void TFormNewMail::ToolButton4Click()
{
    Dispatcher.requestStop();
}

void TFormNewMail::runScheduledMailing()
{
    // A test mail under way: the next tick tries again.
    if (m_busy) {
        PanelMessage->setText(Texts.scheduleWaitingBusy);
        return;
    }
    // The schedule fires once, so it is stored as gone before the first mail
    // goes out: a crash, a kill or the end of the session during the run,
    // or a save that fails after it, must not leave it armed to send the
    // whole list again at the next show.
    disarm();
    try {
        saveSettings();
    } catch (const platform::AppError& e) {
        // Still armed on disk: sending now could send it twice.
        platform::dialogs().error(Texts.scheduleNotStarted + QLatin1Char('\n') + e.message());
        return;
    }
    // A scheduled run asks nothing.
    UnattendedMode = true;
    startRun();
    UnattendedMode = false;
}

void TFormNewMail::ToolButton8Click()
{
    if (m_busy)
        return;
    // A tick meanwhile must not start a run on the same connection.
    const BusyScope busy(m_busy);
    platform::DialogService& ask = platform::dialogs();
    if (common::isBlank(EditMail->text())) {
        ask.warning(Texts.noRecipient);
        return;
    }
    if (ask.confirm(Texts.attachQuestion)) {
        platform::FileDialogRequest request;
        request.folder = mailListFolder;
        request.filter = QString::fromUtf16(kAllFilesFilter);
        if (const std::optional<QString> chosen = ask.openFile(request))
            EditPatch->setText(*chosen);
    }
    QCoreApplication::processEvents();
    PanelMessage->setText(QString());
    const platform::WaitCursor hourglass;
    if (common::isBlank(EditSubject->text()))
        EditSubject->setText(QStringLiteral("Testmail"));
    if (common::isBlank(Memo2->toPlainText()))
        Memo2->setPlainText(QStringLiteral("Testmail Text"));

    pushFields();
    platform::guarded([this] {
        Dispatcher.SendCurrentMail();
        if (!Dispatcher.MailFailed)
            PanelMessage->setText(mailTexts(Language).mailsSent);
    });
}

void TFormNewMail::ToolButton11Click()
{
    if (m_busy)
        return;
    const BusyScope busy(m_busy);
    pushFields();
    platform::guarded([this] { Dispatcher.OpenDefaultMessageText(); });
}

} // namespace mailing
