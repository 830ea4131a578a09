// A customer file that exists but cannot be read: the window works read-only,
// says why once, and never writes the file or a product file, nor takes or
// releases the lock, however the operator goes on.
//
// Root reads every file whatever its permissions, so as root the whole
// program runs again as an unprivileged user.
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_kunde_unreadable {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;
using testing::typeInto;

namespace {

const QString kUnreadable = QString::fromUtf8("Die Kundendatei kann nicht gelesen werden:");
const QString kNotSaved = QString::fromUtf8("Die Kundendatei konnte nicht gelesen werden");

// What a file looks like from outside, without reading it.
struct Snapshot {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    mode_t mode = 0;
    bool operator==(const Snapshot& o) const
    {
        return exists == o.exists && inode == o.inode && size == o.size && mode == o.mode
               && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Snapshot snapshot(const QString& path)
{
    Snapshot s;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        s = {true, st.st_ino, st.st_size, st.st_mtim, st.st_mode};
    }
    return s;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

void makeUnreadable(const QString& path)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    QVERIFY2(::access(QFile::encodeName(path).constData(), R_OK) != 0, "the file is still readable");
}

} // namespace

class KundeUnreadableTest : public testing::KundeWindowTest {
    Q_OBJECT

    void expectUnreadableBox(const QString& reason)
    {
        auto& box = dlg().expectMessageContaining(MsgKind::Warning, kUnreadable);
        box.caption = "Daten";
        box.buttons = MsgButtons::Ok;
        box.textContains = reason;
    }
    static void verifyReadOnly(const customers::TFormKunde& w)
    {
        QVERIFY(w.ReadOnlyMode);
        QVERIFY(!w.Button3->isEnabled() && !w.Button6->isEnabled() && !w.Button7->isEnabled());
        QVERIFY(!w.Timer1->isActive());
    }
    // Everything the operator can do to write: save with and without typing,
    // the prompts answered Yes, polling, the release button, closing.
    void tryEverything(customers::TFormKunde& w)
    {
        dlg().expectMessageContaining(MsgKind::Information, kNotSaved).caption = "Daten";
        w.Button6Click();
        typeInto(w.EditName, "X");
        typeInto(w.Memo1, "P");
        dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", MsgResult::Yes);
        dlg().expectMessageContaining(MsgKind::Information, kNotSaved);
        w.Button4Click();
        w.Button3Click();
        w.Button7Click();
        w.Timer1Timer();
        QVERIFY(!w.Timer1->isActive());
        // The release button has no lock to release; it says why again.
        dlg().expectMessageContaining(MsgKind::Warning, kUnreadable);
        w.ButtonFreeClick();
        verifyReadOnly(w);
        dlg().expectMessage(MsgKind::Confirmation, "Vor dem Beenden speichern?", MsgResult::Yes);
        dlg().expectMessageContaining(MsgKind::Information, kNotSaved);
        QVERIFY(!w.close());
        dlg().expectMessage(MsgKind::Confirmation, "Vor dem Beenden speichern?", MsgResult::No);
        QVERIFY(w.close());
        dlg().verify();
    }

private slots:
    void initTestCase() { useGermanSystem(); }
    void init();
    void cleanup() { tearDownTest(); }

    void unreadableAtStartUp_data();
    void unreadableAtStartUp();
    void unreadableWhenTakingOver_data();
    void unreadableWhenTakingOver();
};

void KundeUnreadableTest::init()
{
    setUpTest();
    f().writeCustomers({"1;d;;Alpha;;;a@b.de"});
    f().writeData("1product.dat", "P1\r\n");
}

void KundeUnreadableTest::unreadableAtStartUp_data()
{
    QTest::addColumn<bool>("otherCopysLock");
    QTest::addColumn<bool>("ioError");
    QTest::addColumn<int>("err");
    QTest::newRow("no read permission") << false << false << EACCES;
    QTest::newRow("no read permission, another copy's lock") << true << false << EACCES;
    // A read that fails part-way, as on a failing disk or network share.
    QTest::newRow("input/output error") << false << true << EIO;
}

void KundeUnreadableTest::unreadableAtStartUp()
{
    QFETCH(bool, otherCopysLock);
    QFETCH(bool, ioError);
    QFETCH(int, err);
    if (ioError) {
        QFile::remove(f().customerFile());
        QVERIFY(QFile::link("/proc/self/mem", f().customerFile()));
    } else {
        makeUnreadable(f().customerFile());
    }
    if (otherCopysLock)
        f().writeData("tmp.acc", "anna\r\n01.02.2024 10:00:00\r\n");
    const Snapshot customers = snapshot(f().customerFile());
    const Snapshot products = snapshot(f().dataDir() + "1product.dat");
    const Snapshot lock = snapshot(f().lockFile());

    expectUnreadableBox(systemReason(err));
    auto w = testing::startKunde();
    dlg().verify(); // said once, in one box
    verifyReadOnly(*w);
    QCOMPARE(snapshot(f().lockFile()), lock);

    tryEverything(*w);
    QCOMPARE(snapshot(f().customerFile()), customers);
    QCOMPARE(snapshot(f().dataDir() + "1product.dat"), products);
    QCOMPARE(snapshot(f().lockFile()), lock);
    QVERIFY(!QFile::exists(f().dataDir() + "product.dat"));
}

void KundeUnreadableTest::unreadableWhenTakingOver_data()
{
    QTest::addColumn<bool>("byHand");
    QTest::newRow("the lock is gone at a poll") << false;
    QTest::newRow("the lock is released by hand") << true;
}

void KundeUnreadableTest::unreadableWhenTakingOver()
{
    QFETCH(bool, byHand);
    auto first = testing::startKunde();
    dlg().expectMessageContaining(MsgKind::Warning, "Daten bereits in Bearbeitung. User: ");
    auto second = testing::startKunde();
    QVERIFY(second->ReadOnlyMode);

    makeUnreadable(f().customerFile());
    if (!byHand) {
        QVERIFY(first->close()); // writes the file (keeping its permissions) and releases the lock
        QVERIFY(!QFile::exists(f().lockFile()));
    }
    const Snapshot customers = snapshot(f().customerFile());
    const Snapshot lock = snapshot(f().lockFile());

    if (byHand) {
        dlg().expectMessageContaining(MsgKind::Confirmation, "Fortfahren?", MsgResult::Yes);
        expectUnreadableBox(systemReason(EACCES));
        second->ButtonFreeClick();
    } else {
        expectUnreadableBox(systemReason(EACCES));
        second->Timer1Timer();
    }
    dlg().verify();
    verifyReadOnly(*second);
    QCOMPARE(snapshot(f().lockFile()), lock); // neither taken nor overwritten

    tryEverything(*second);
    QCOMPARE(snapshot(f().customerFile()), customers);
    QCOMPARE(snapshot(f().lockFile()), lock);
}

KTX_GUI_TEST_MAIN_ROLES(KundeUnreadableTest, testing::runAsNobody)
} // namespace tst_kunde_unreadable

#include "tst_kunde_unreadable.moc"
