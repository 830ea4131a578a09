// The shared-access lock as the main window uses it: take it at start-up or
// work read-only, poll for it, release another copy's lock by hand.
#include "app/gui/kunde.h"

#include "customers/data_lock.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/system_info.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>

namespace app {

using namespace customers;
using platform::MsgButtons;
using platform::MsgKind;

bool TFormKunde::TakeLock(bool overwrite)
{
    const QString login = platform::sysinfo::loginName();
    const QDateTime now = QDateTime::currentDateTime();
    if (overwrite)
        overwriteLock(Paths.lockFile, login, now);
    else if (!tryCreateLock(Paths.lockFile, login, now))
        return false;
    m_tookLock = true;
    return true;
}

void TFormKunde::CheckDataLock()
{
    if (TakeLock()) {
        Timer1->stop();
        return;
    }
    // Read-only first: even when the lock cannot be read, this copy must not write.
    enterReadOnlyMode();
    const LockHolder holder = readLock(Paths.lockFile);
    platform::dialogs().message(MsgKind::Warning, QString::fromUtf16(kLockWarningCaption),
                                Texts.lockHolder + holder.user + QLatin1Char(' ') + Texts.lockTime
                                    + holder.time + QLatin1Char(' ') + Texts.lockNotice,
                                MsgButtons::Ok);
}

void TFormKunde::enterReadOnlyMode()
{
    ReadOnlyMode = true;
    setEditingEnabled(false);
    Timer1->start();
}

void TFormKunde::becomeLockHolder()
{
    ReadOnlyMode = false;
    setEditingEnabled(true);
    Timer1->stop();
    // The store is stale now: until the file is read again, closing must not
    // write it over the other copy's changes.
    m_storeLoaded = false;
    LoadProductCatalogue();
    LoadCustomerFile();
}

void TFormKunde::setEditingEnabled(bool enabled)
{
    m_editingEnabled = enabled;
    for (QToolButton* b : {Button3, Button6, Button7, Button9})
        b->setEnabled(enabled && !m_notYetBuilt.contains(b));
    Button11->setEnabled(enabled && !m_mailRunActive && !m_notYetBuilt.contains(Button11));
    Liste1->setEnabled(enabled && !m_notYetBuilt.contains(Liste1));
}

void TFormKunde::Timer1Timer()
{
    platform::guarded([&] {
        if (!ReadOnlyMode) {
            Timer1->stop();
            return;
        }
        // Another waiting copy may be quicker; then this one keeps waiting.
        if (lockPresent(Paths.lockFile) || !TakeLock())
            return;
        Timer1->stop();
        platform::dialogs().message(MsgKind::Information, QString(), Texts.lockReleased, MsgButtons::Ok);
        becomeLockHolder();
    });
}

void TFormKunde::ButtonFreeClick()
{
    platform::guarded([&] {
        if (!ReadOnlyMode)
            return;
        if (!platform::dialogs().confirm(Texts.releaseQuestion, Texts.releaseCaption))
            return;
        try {
            TakeLock(true);
        } catch (const platform::FileError&) {
            platform::dialogs().message(MsgKind::Error, QString(), Texts.releaseFailed, MsgButtons::Ok);
            return;
        }
        becomeLockHolder();
        platform::dialogs().message(MsgKind::Information, QString(), Texts.lockReleased, MsgButtons::Ok);
    });
}

} // namespace app
