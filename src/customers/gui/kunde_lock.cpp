// The shared-access lock as the main window uses it: take it at start-up or
// work read-only, poll for it, release another copy's lock by hand.
//
// The customer file is read before the lock is taken over, so a file that
// cannot be read leaves the lock as it is; nor does a copy whose store does
// not hold the file write it or touch the lock afterwards (read-only with the
// reason shown once, see kunde_records.cpp).
#include "customers/gui/kunde.h"

#include "customers/data_lock.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/shutdown.h"
#include "platform/system_info.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>

namespace customers {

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
    try {
        const LockHolder holder = readLock(Paths.lockFile);
        platform::dialogs().message(MsgKind::Warning, QString::fromUtf16(kLockWarningCaption),
                                    Texts.lockHolder + holder.user + QLatin1Char(' ') + Texts.lockTime
                                        + holder.time + QLatin1Char(' ') + Texts.lockNotice,
                                    MsgButtons::Ok);
    } catch (const platform::AppError& e) {
        platform::showUnhandledError(e.message());
    }
    // Polling starts once the operator has read the box, so "released" never
    // comes up over it.
    Timer1->start();
}

void TFormKunde::enterReadOnlyMode()
{
    ReadOnlyMode = true;
    setEditingEnabled(false);
}

void TFormKunde::becomeLockHolder(CustomerStore&& store)
{
    ReadOnlyMode = false;
    setEditingEnabled(true);
    Timer1->stop();
    showStore(std::move(store));
    LoadProductCatalogue();
}

void TFormKunde::setEditingEnabled(bool enabled)
{
    m_editingEnabled = enabled;
    for (QToolButton* b : {Button3, Button6, Button7, Button9})
        b->setEnabled(enabled);
    Button11->setEnabled(enabled && !m_mailRunActive);
    Liste1->setEnabled(enabled);
    Importieren1->setEnabled(enabled);
}

void TFormKunde::Timer1Timer()
{
    platform::guarded([&] {
        if (!ReadOnlyMode || m_fileUnreadable) {
            Timer1->stop();
            return;
        }
        // Another waiting copy may be quicker; then this one keeps waiting.
        if (platform::shutdownRequested() || lockPresent(Paths.lockFile))
            return;
        std::optional<CustomerStore> store = readCustomerFile();
        if (!store || !TakeLock())
            return;
        Timer1->stop();
        platform::dialogs().message(MsgKind::Information, QString(), Texts.lockReleased, MsgButtons::Ok);
        becomeLockHolder(std::move(*store));
    });
}

void TFormKunde::ButtonFreeClick()
{
    platform::guarded([&] {
        if (!ReadOnlyMode)
            return;
        if (m_fileUnreadable) {
            showFileUnreadable(); // no lock to release: the file is what is missing
            return;
        }
        if (!platform::dialogs().confirm(Texts.releaseQuestion, Texts.releaseCaption))
            return;
        std::optional<CustomerStore> store = readCustomerFile();
        if (!store)
            return;
        try {
            TakeLock(true);
        } catch (const platform::FileError&) {
            platform::dialogs().message(MsgKind::Error, QString(), Texts.releaseFailed, MsgButtons::Ok);
            return;
        }
        becomeLockHolder(std::move(*store));
        platform::dialogs().message(MsgKind::Information, QString(), Texts.lockReleased, MsgButtons::Ok);
    });
}

} // namespace customers
