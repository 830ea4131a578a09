// The online indicator and the schedule of the next automatic mailing.
#include "mailing/gui/new_mail_window.h"

#include "common/app_config.h"
#include "common/trimmed.h"
#include "mailing/mail_texts.h"
#include "mailing/schedule.h"
#include "platform/date_format.h"
#include "platform/dialogs.h"
#include "platform/gui/online_check.h"
#include "platform/shutdown.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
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
    m_onlineCheck->start(common::config::onlineCheckHost(), common::config::onlineCheckPort());
}

void TFormNewMail::onlineCheckDone(bool online)
{
    ShowOnlineState(online);
    const bool forSchedule = std::exchange(m_checkForSchedule, false);
    emit OnlineCheckFinished(online);
    // The operator may have disarmed the schedule while the check ran; a
    // program being ended leaves it armed for its next run.
    if (forSchedule && online && Timer1->isActive() && IsScheduleDue() && !platform::shutdownRequested())
        runScheduledMailing();
}

void TFormNewMail::ShowOnlineState(bool online)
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
    if (common::IsBlank(Loaded.host) || common::IsBlank(Loaded.user)) {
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
