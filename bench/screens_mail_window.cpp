// Pictures of the mail window during a mailing with a limit of mails per
// minute (the expected end in the progress bar and the status panel), while
// it waits to try a deferred mail again, while a due schedule waits for its
// mail server and after a run with an uncertain mail; the questions after a
// mailing that did not finish, the box of a list in use and the editor's
// note of an interrupted run; in German and English, for looking at them.
// Run it on a display (under Xvfb: xvfb-run -a -s "-screen 0 1400x900x24").
// Usage: screens_mail_window <folder for the PNGs>
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/status_panel.h"
#include "mailing/list_lock.h"
#include "mailing/mail_texts.h"
#include "platform/app_folders.h"
#include "platform/date_format.h"
#include "platform/gui/qt_dialogs.h"

#include "screens_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using bench::save;
using bench::settle;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: screens_mail_window <folder>\n";
        return 2;
    }
    const QString shots = args[1];
    QDir().mkpath(shots);
    QTemporaryDir tmp;
    platform::folders::setUserAppData(tmp.path() + QStringLiteral("/user/"));
    platform::folders::setCommonAppData(tmp.path() + QStringLiteral("/common/"));
    platform::QtDialogs dialogs;
    platform::setDialogService(&dialogs);

    mailing::TFormNewMail form;
    form.show();
    settle();
    bool ok = true;
    const QTime end(14, 35, 10);
    for (const int language : {0, 1}) {
        const QString tag = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        form.Language = language;
        form.ApplyLanguage();
        const mailing::MailTexts& t = mailing::mailTexts(language);
        const QString when = end.toString(
            platform::datefmt::longTimeFormat(platform::datefmt::localeForLanguage(language)));

        // What a throttled run shows, as the window's run display sets it.
        form.EditMail->setText(QStringLiteral("kunde371@example.org"));
        form.ProgressBar1->setTextVisible(true);
        form.ProgressBar1->setMaximum(1000);
        form.ProgressBar1->setValue(370);
        form.ProgressBar1->setFormat(QStringLiteral("%p% \u2013 ") + t.expectedEnd.arg(when));
        form.PanelMessage->setText(t.mailingStarted + QLatin1Char(' ') + t.expectedEnd.arg(when));
        settle();
        ok &= save(form.grab(), shots + QStringLiteral("/mail_%1_throttled.png").arg(tag));

        form.PanelMessage->setText(t.retryWaiting.arg(when, QStringLiteral("1"), QStringLiteral("3")));
        settle();
        ok &= save(form.grab(), shots + QStringLiteral("/mail_%1_retry.png").arg(tag));

        // A scheduled mailing that is due but cannot reach its mail server,
        // and the end of a run with an uncertain mail.
        form.PanelMessage->setText(form.Texts.scheduleWaitingOffline.arg(
            QStringLiteral("smtp.example.com:587"), QStringLiteral("Connection refused")));
        settle();
        ok &= save(form.grab(), shots + QStringLiteral("/mail_%1_schedule_waiting.png").arg(tag));
        form.PanelMessage->setText(QStringLiteral("411") + t.mailsSent + t.uncertainNote.arg(1));
        settle();
        ok &= save(form.grab(), shots + QStringLiteral("/mail_%1_uncertain.png").arg(tag));

        // The questions and boxes, through the dialog service as a run asks them.
        auto shoot = [&](const QString& name, platform::MsgKind kind, const QString& text, platform::MsgButtons buttons) {
            QTimer::singleShot(500, [&, name] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    ok &= save(box->grab(), shots + QStringLiteral("/mail_%1_%2.png").arg(tag, name));
                    box->close();
                }
            });
            platform::dialogs().message(kind, QString(), text, buttons);
        };
        const QString started = platform::datefmt::formatDateTime(
            QDateTime(QDate(2026, 12, 16), QTime(7, 30, 2)), platform::datefmt::localeForLanguage(language));
        shoot(QStringLiteral("resume_question"), platform::MsgKind::Confirmation,
              t.resumeQuestion.arg(QStringLiteral("sendlist.csv"), started, QStringLiteral("412"),
                                   t.resumeUncertainNote.arg(1) + t.resumeUnmatchedNote.arg(2)
                                       + t.resumeListChangedNote),
              platform::MsgButtons::YesNoCancel);
        shoot(QStringLiteral("resend_question"), platform::MsgKind::Confirmation, t.resendUncertainQuestion.arg(1),
              platform::MsgButtons::YesNo);
        mailing::ListHolder holder{QStringLiteral("buero"), QStringLiteral("pc-empfang"), 4711,
                                   QDateTime(QDate(2026, 12, 16), QTime(7, 30, 2))};
        shoot(QStringLiteral("list_in_use"), platform::MsgKind::Error,
              mailing::listInUseText(mailing::ListUse::Mailing, QStringLiteral("/home/buero/sendlist.csv"), holder,
                                     language),
              platform::MsgButtons::Ok);
        shoot(QStringLiteral("editor_note"), platform::MsgKind::Information,
              t.interruptedRunNote.arg(QStringLiteral("sendlist.csv"), started, QStringLiteral("412")),
              platform::MsgButtons::Ok);
    }
    form.hide();
    return ok ? 0 : 1;
}
