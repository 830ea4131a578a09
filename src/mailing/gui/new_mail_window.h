#pragma once
// The mail window: the SMTP account, the mail being sent, the message editor,
// the online indicator and the schedule of the next automatic mailing.
//
// The program creates the window once at start-up and shows it modally as
// often as the operator opens it; every showing reloads the settings and
// resets the window. Its Timer1 belongs to the object, so an armed schedule
// also fires while the window is closed.
//
// A mailing run, the test mail and the default text are the dispatcher's
// (Dispatcher); the window copies its fields into the dispatcher before each
// of them and shows every change the dispatcher announces. While a run is
// active nothing can start another run, a test mail, a list edit or a new
// showing of the window (RunActiveChanged tells the opener).
//
// The code is spread over files by job: construction and the show and close
// sequences here, the layout in new_mail_layout.cpp, the toolbar in
// new_mail_toolbar.cpp, the texts in new_mail_language.cpp, the message
// editor in new_mail_message.cpp, the online indicator and the schedule in
// new_mail_schedule.cpp, the settings in new_mail_settings.cpp, runs and
// the test mail in new_mail_run.cpp.
#include "mailing/mail_dispatcher.h"
#include "mailing/mail_settings.h"
#include "mailing/new_mail_texts.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTimeEdit;
class QTimer;
class QToolButton;

namespace platform {
class OnlineCheck;
}

namespace recipients {
class TFormGrid;
}

namespace mailing {

class StatusPanel;

class TFormNewMail : public QDialog, private MailDispatcherObserver {
    Q_OBJECT

public:
    explicit TFormNewMail(QWidget* parent = nullptr);
    ~TFormNewMail() override;

    // What the customer window's "ZodIzuz starten" calls: shows the window
    // modally and returns its result; while a run is active it shows nothing
    // and returns -1.
    int ShowModal();
    bool isRunActive() const;

    // ---- Controls -------------------------------------------------------
    QFrame* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
                *ToolButton4 = nullptr, *ToolButtonCheck = nullptr, *ToolButton8 = nullptr,
                *ToolButton14 = nullptr, *ToolButton6 = nullptr, *ToolButton19 = nullptr,
                *ToolButton11 = nullptr, *ToolButton12 = nullptr, *ToolButton7 = nullptr,
                *ToolButton15 = nullptr, *ToolButton16 = nullptr, *ToolButton13 = nullptr,
                *ToolButton18 = nullptr;
    QMenu* PopupMenuLanguage = nullptr;
    QAction *German1 = nullptr, *English1 = nullptr;

    // Left column: account, online indicator, schedule, progress, status.
    QLabel *LabelHost = nullptr, *LabelPort = nullptr, *LabelUser = nullptr,
           *LabelPassword = nullptr;
    QLineEdit *EditHost = nullptr, *EditPort = nullptr, *EditUser = nullptr, *MaskEdit = nullptr;
    QLabel *LabelOnline = nullptr, *ImageConnect = nullptr, *ImageDisconnect = nullptr,
           *LabelStatus = nullptr;
    QFrame* Bevel1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel *LabelDate = nullptr, *LabelTime = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LabelInfo = nullptr;
    StatusPanel* PanelMessage = nullptr;

    // Right column: the mail being sent.
    QLabel *LabelMail = nullptr, *LabelMailNr = nullptr, *LabelSubject = nullptr,
           *LabelPatch = nullptr, *LabelMessage = nullptr;
    QLineEdit *EditMail = nullptr, *Edit1 = nullptr, *EditSubject = nullptr, *EditPatch = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QGroupBox* SelHtml = nullptr;
    QRadioButton *SelHtmlText = nullptr, *SelHtmlHtml = nullptr;

    QTimer* Timer1 = nullptr; // every 20 s while a schedule is armed

    // Runs, test mail and default text; its state is the window's state below.
    MailDispatcher Dispatcher;

    // ---- Public fields --------------------------------------------------
    QString& ListFile;  // recipient list of the next run; empty at each show
    int& Language;      // 0 German, any other value English; read from the settings

    // ---- Window state ---------------------------------------------------
    QString mailListFolder;      // per-user folder + "amdata/": start of the file dialogs
    QString mailDataFolder;      // all-users folder + "amdata/"
    QString& CurrentMessageFile; // the message text last loaded, saved or sent
    QString& DefaultMessageFile;
    bool& UnattendedMode;        // while a schedule is armed: runs ask nothing
    bool IsOnline = false;
    MailSettings Loaded;         // the settings as loaded at the last show
    NewMailTexts Texts;

    // SelHtml as an index: 0 Text, 1 Html.
    int SelHtmlItemIndex() const;
    void SetSelHtmlItemIndex(int index);

    // ---- Show, close, language, keys --------------------------------------
    void FormShow();
    void FormClose();
    void ApplyLanguage();
    void German1Click();
    void English1Click();
    void ToolButton7Click();  // drops the language menu down
    void ToolButton15Click(); // about box
    void ToolButton16Click(); // help
    void ToolButton13Click(); // online update
    void ToolButton18Click(); // quit
    void ToolButton2Click();  // save the settings

    // ---- Recipient list editor (new_mail_recipients.cpp) -------------------
    // Opens the editor on ListFile (or the default list); its list becomes
    // the list of the next run. The program hands its editor over at
    // start-up; without one the window makes its own at the first use.
    void ToolButton1Click();
    recipients::TFormGrid* FormGrid = nullptr;

    // ---- Runs and the test mail (new_mail_run.cpp) ------------------------
    void ToolButton3Click();  // start a run
    void ToolButton4Click();  // stop the run
    void ToolButton8Click();  // test mail
    void ToolButton11Click(); // default message text

    // ---- Message editor (new_mail_message.cpp) ----------------------------
    void ToolButton14Click(); // empty the message fields
    void emptyMessageFields();
    void ToolButton6Click();  // copy the message text
    void ToolButton19Click(); // open a text file
    void ToolButton12Click(); // save the message text
    // Loads the first of the dropped paths into the message field.
    void dropFiles(const QStringList& paths);
    // Puts a file into the message field and makes it CurrentMessageFile.
    void loadMessageFile(const QString& path);

    // ---- Online indicator and schedule (new_mail_schedule.cpp) ------------
    void ToolButtonCheckClick(); // connection check
    void CheckBox1Click();       // arm or disarm
    void Timer1Timer();
    bool IsScheduleDue() const;
    // Shows the result of a connection check.
    void showOnlineState(bool online);

signals:
    // A connection check has finished (after the indicator shows it).
    void onlineCheckFinished(bool online);
    // A run began or ended: the opener keeps the window from opening meanwhile.
    void RunActiveChanged(bool active);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Layout (new_mail_layout.cpp, new_mail_toolbar.cpp).
    void buildToolBar();
    void buildAccountColumn(QWidget* column);
    void buildMailColumn(QWidget* column);
    void connectHandlers();

    // Online indicator and schedule steps.
    void showOnlinePicture(bool online);
    void startOnlineCheck(bool forSchedule);
    // The account's mail server as typed; false without a host or a port number.
    bool mailServer(QString& host, quint16& port) const;
    void onlineCheckDone(bool online);
    void restoreSchedule();
    void applyArming();
    void disarm();
    // What the settings store: the pickers' values while the box is ticked, else 0.
    void scheduleValues(double& date, double& time) const;
    void runScheduledMailing();

    // Settings (new_mail_settings.cpp).
    void loadSettings();
    void saveSettings();

    // Dispatcher hosting (new_mail_run.cpp).
    void fieldChanged(MailField field) override;
    void processPendingInput() override;
    void pushFields(); // the widgets into the dispatcher's fields
    void showField(MailField field);
    void startRun();
    void setRunActive(bool active);

    platform::OnlineCheck* m_onlineCheck = nullptr;
    bool m_checkForSchedule = false; // the running check was started by a tick
    bool m_busy = false;             // a run, test mail or default text is under way
    bool m_runActive = false;
    bool m_settingsLoaded = false; // the last show read the settings
    bool m_reportCloseSave = false; // "Beenden": a failed save on closing gets its box
};

} // namespace mailing
