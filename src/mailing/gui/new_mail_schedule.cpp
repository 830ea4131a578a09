// The online indicator and the schedule of the next automatic mailing.
#include "mailing/gui/new_mail_window.h"

#include "common/trimmed.h"
#include "mailing/gui/status_panel.h"
#include "mailing/mail_texts.h"
#include "mailing/schedule.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/gui/online_check.h"
#include "platform/shutdown.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>

namespace mailing {

void TFormNewMail::ToolButtonCheckClick()
{
    startOnlineCheck(false);
}

void TFormNewMail::startOnlineCheck(bool forSchedule)
{
    // A click during a tick's check takes it over; the tick still gets its answer.
    m_checkForSchedule = forSchedule || (m_checkForSchedule && m_onlineCheck->isRunning());
    // Online is what a mailing needs: the account's mail server takes a
    // connection (a company network may reach it and nothing else).
    QString host;
    quint16 port = 0;
    if (!mailServer(host, port)) {
        QTimer::singleShot(0, this, [this] { onlineCheckDone(false); });
        return;
    }
    m_onlineCheck->start(host, port);
}

bool TFormNewMail::mailServer(QString& host, quint16& port) const
{
    host = common::trimmed(EditHost->text());
    bool ok = false;
    const int number = EditPort->text().trimmed().toInt(&ok);
    port = ok && number > 0 && number <= 65535 ? quint16(number) : 0;
    return !host.isEmpty() && port != 0;
}

void TFormNewMail::onlineCheckDone(bool online)
{
    showOnlineState(online);
    const bool forSchedule = std::exchange(m_checkForSchedule, false);
    emit onlineCheckFinished(online);
    // The operator may have disarmed the schedule while the check ran; a
    // program being ended leaves it armed for its next run.
    if (!forSchedule || !Timer1->isActive() || !IsScheduleDue() || platform::shutdownRequested())
        return;
    if (online) {
        runScheduledMailing();
        return;
    }
    // Due, but the next tick must try again: the panel says why it waits.
    QString host;
    quint16 port = 0;
    const QString why = mailServer(host, port) ? m_onlineCheck->failure() : Texts.noMailServer;
    const QString server = common::trimmed(EditHost->text()) + QLatin1Char(':') + EditPort->text().trimmed();
    PanelMessage->setText(Texts.scheduleWaitingOffline.arg(server, why));
}

void TFormNewMail::showOnlineState(bool online)
{
    IsOnline = online;
    showOnlinePicture(online);
    LabelStatus->setText(online ? Texts.connected : QString::fromUtf16(kOffline));
    LabelStatus->show();
}

void TFormNewMail::showOnlinePicture(bool online)
{
    ImageConnect->setVisible(online);
    ImageDisconnect->setVisible(!online);
}

void TFormNewMail::CheckBox1Click()
{
    applyArming();
}

void TFormNewMail::applyArming()
{
    // The account as loaded at the last show counts, not what is typed now.
    if (common::isBlank(Loaded.host) || common::isBlank(Loaded.user)) {
        platform::dialogs().error(mailTexts(Language).accountIncomplete);
        return;
    }
    const bool armed = CheckBox1->isChecked();
    if (armed)
        Timer1->start();
    else
        Timer1->stop();
    UnattendedMode = armed;
}

void TFormNewMail::disarm()
{
    CheckBox1->setChecked(false);
    Timer1->stop();
    UnattendedMode = false;
}

void TFormNewMail::restoreSchedule()
{
    if (Loaded.hasSchedule()) {
        CheckBox1->setChecked(true);
        applyArming();
        DateTimePicker1->setDate(platform::datefmt::fromDayCount(Loaded.scheduleDate).date());
        DateTimePicker2->setTime(platform::datefmt::fromDayCount(Loaded.scheduleTime).time());
        Timer1->start();
        UnattendedMode = true;
        return;
    }
    CheckBox1->setChecked(false);
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
}

void TFormNewMail::scheduleValues(double& date, double& time) const
{
    date = 0;
    time = 0;
    if (!CheckBox1->isChecked())
        return;
    const QDate day = DateTimePicker1->date();
    date = platform::datefmt::toDayCount(QDateTime(day, QTime(0, 0)));
    // The time value carries a date too, never the zero date, so that a
    // schedule for 00:00 still reads back as armed.
    time = platform::datefmt::toDayCount(QDateTime(day, DateTimePicker2->time()));
}

void TFormNewMail::Timer1Timer()
{
    startOnlineCheck(true);
}

bool TFormNewMail::IsScheduleDue() const
{
    return mailing::IsScheduleDue(DateTimePicker1->date(), DateTimePicker2->time(),
                                  QDateTime::currentDateTime());
}

} // namespace mailing
