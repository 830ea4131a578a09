// The shared-access lock with two main windows on one data folder in one
// process: the second works read-only until the first closes or its lock is
// released by hand.
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "platform/date_format.h"
#include "platform/system_info.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace tst_kunde_lock {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;
using testing::typeInto;

class KundeLockTest : public testing::KundeWindowTest {
    Q_OBJECT

    // The second window, read-only behind the first one's lock.
    std::unique_ptr<customers::TFormKunde> startSecond()
    {
        auto& warning = dlg().expectMessageContaining(MsgKind::Warning, "Daten bereits in Bearbeitung. User: ");
        warning.caption = "Data";
        warning.buttons = MsgButtons::Ok;
        // Polling starts only once the warning is read, so "released" cannot come up over it.
        bool pollingWhileWarned = true;
        warning.whileOpen = [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* k = qobject_cast<customers::TFormKunde*>(top); k && k->ReadOnlyMode)
                    pollingWhileWarned = k->Timer1->isActive();
            }
        };
        auto w = testing::startKunde();
        dlg().verify();
        if (pollingWhileWarned)
            QTest::qFail("the poll timer ran while the lock warning was open", __FILE__, __LINE__);
        return w;
    }
    static void verifyEditing(const customers::TFormKunde& w, bool enabled)
    {
        QCOMPARE(w.ReadOnlyMode, !enabled);
        QCOMPARE(w.Button3->isEnabled(), enabled);
        QCOMPARE(w.Button6->isEnabled(), enabled);
        QCOMPARE(w.Button7->isEnabled(), enabled);
        QCOMPARE(w.Timer1->isActive(), !enabled);
        // The customer list and the list builder go with editing.
        QCOMPARE(w.Button11->isEnabled(), enabled);
        QCOMPARE(w.Liste1->isEnabled(), enabled);
        // Navigation and search stay usable; the windows of later commands stay off.
        QVERIFY(w.Button1->isEnabled() && w.Button8->isEnabled() && w.ButtonFree->isEnabled());
        QCOMPARE(w.Button9->isEnabled(), enabled);
    }

private slots:
    void initTestCase() { useGermanSystem(); }
    void init();
    void cleanup() { tearDownTest(); }

    void secondWindowIsReadOnlyUntilFirstCloses();
    void readOnlySaveWritesNothingAndKeepsEdits();
    void manualRelease();
    void manualReleaseFails();
    void oddLockFiles_data();
    void oddLockFiles();
    void startWithoutCustomerFileWritesNoLock();
};

void KundeLockTest::init()
{
    setUpTest();
    f().writeCustomers({"1;d;;Alpha;;;a@b.de", "2;d;;Beta"});
}

void KundeLockTest::secondWindowIsReadOnlyUntilFirstCloses()
{
    auto first = testing::startKunde();
    const QByteArray lock = f().readData("tmp.acc");
    const QStringList lines = QString::fromLatin1(lock).split("\r\n");
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], platform::sysinfo::loginName());
    QVERIFY(platform::datefmt::parseDateTime(lines[1]).has_value());
    verifyEditing(*first, true);

    auto second = startSecond();
    QCOMPARE(dlg().asked().last().text, "Daten bereits in Bearbeitung. User: " + lines[0] + " Zeit: " + lines[1]
                                            + "  Sie erhalten eine Meldung, sobald die Datei wieder frei ist!");
    verifyEditing(*second, false);
    QCOMPARE(second->Timer1->interval(), 20000);
    QCOMPARE(f().readData("tmp.acc"), lock);

    // Navigation works read-only; polling while the lock is there does nothing.
    second->Button4Click();
    QCOMPARE(second->CurrentRecord, qsizetype(2));
    second->Timer1Timer();
    verifyEditing(*second, false);
    // A holder's release button does nothing.
    first->ButtonFreeClick();

    // The first one changes a record and closes: file written, lock gone.
    typeInto(first->EditName, "1");
    first->Button6Click();
    QVERIFY(first->close());
    QVERIFY(!QFile::exists(f().lockFile()));

    dlg().expectMessage(MsgKind::Information, "Daten freigegeben.");
    second->Timer1Timer();
    verifyEditing(*second, true);
    QVERIFY(QFile::exists(f().lockFile()));
    // It shows the first record of the file as the first window left it.
    QCOMPARE(second->CurrentRecord, qsizetype(1));
    QCOMPARE(second->EditName->text(), QString("Alpha1"));
    QVERIFY(second->close());
    QVERIFY(!QFile::exists(f().lockFile()));
}

void KundeLockTest::readOnlySaveWritesNothingAndKeepsEdits()
{
    auto first = testing::startKunde();
    const QByteArray customers = f().readData("clients.csv");
    const QByteArray lock = f().readData("tmp.acc");
    auto second = startSecond();
    typeInto(second->EditName, "X");
    typeInto(second->Memo1, "P");

    // Navigation's prompt answered Yes: one notice, nothing written, no move.
    dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", MsgResult::Yes);
    dlg().expectMessageContaining(MsgKind::Information, "schreibgeschützt").caption = "Daten";
    second->Button4Click();
    QCOMPARE(second->CurrentRecord, qsizetype(1));
    QCOMPARE(second->EditName->text(), QString("AlphaX"));
    QVERIFY(second->HasUnsavedChanges());

    // The search prompt the same way: the search does not go on.
    dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", MsgResult::Yes);
    dlg().expectMessageContaining(MsgKind::Information, "schreibgeschützt");
    second->Button8Click();

    // Closing: Yes keeps the window open with the edits; No closes writing nothing.
    dlg().expectMessage(MsgKind::Confirmation, "Vor dem Beenden speichern?", MsgResult::Yes).buttons =
        MsgButtons::YesNoCancel;
    dlg().expectMessageContaining(MsgKind::Information, "schreibgeschützt");
    QVERIFY(!second->close());
    QCOMPARE(second->EditName->text(), QString("AlphaX"));
    dlg().expectMessage(MsgKind::Confirmation, "Vor dem Beenden speichern?", MsgResult::No);
    QFile::remove(f().settingsFile());
    QVERIFY(second->close());
    QVERIFY(!QFile::exists(f().settingsFile()));

    QCOMPARE(f().readData("clients.csv"), customers);
    QCOMPARE(f().readData("tmp.acc"), lock);
    QVERIFY(!QFile::exists(f().dataDir() + "1product.dat"));
}

void KundeLockTest::manualRelease()
{
    auto first = testing::startKunde();
    auto second = startSecond();
    const QByteArray firstLock = f().readData("tmp.acc");

    auto& question = dlg().expectMessage(MsgKind::Confirmation,
                                         QString::fromUtf8("Wenn Sie sicher sind, dass die Datei nicht von einem "
                                                           "anderen User verwendet wird, können sie den Zugriff "
                                                           "jetzt freigeben. Fortfahren?"),
                                         MsgResult::No);
    question.caption = "Zugriff";
    question.buttons = MsgButtons::YesNo;
    second->ButtonFreeClick();
    verifyEditing(*second, false);

    QTest::qWait(1100); // a later time in the new lock
    dlg().expectMessageContaining(MsgKind::Confirmation, "Fortfahren?", MsgResult::Yes);
    dlg().expectMessage(MsgKind::Information, "Daten freigegeben.");
    second->ButtonFreeClick();
    verifyEditing(*second, true);
    QVERIFY(f().readData("tmp.acc") != firstLock);
    QCOMPARE(second->CurrentRecord, qsizetype(1));
}

void KundeLockTest::manualReleaseFails()
{
    QDir().mkpath(f().lockFile()); // a folder in the lock's place cannot be overwritten
    dlg().expectMessageContaining(MsgKind::Error, "Cannot open file");
    auto w = testing::startKunde(); // present but unreadable: read-only, default error box
    verifyEditing(*w, false);

    dlg().expectMessageContaining(MsgKind::Confirmation, "Fortfahren?", MsgResult::Yes);
    dlg().expectMessage(MsgKind::Error, QString::fromUtf8("Zugriff verweigert. Führen Sie die Anwendung als "
                                                          "Administrator aus!"));
    w->ButtonFreeClick();
    verifyEditing(*w, false); // still read-only, still polling
    w->Timer1Timer();
    verifyEditing(*w, false);
    QVERIFY(w->close());
    QVERIFY(QFileInfo(f().lockFile()).isDir());
}

void KundeLockTest::oddLockFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("holder");
    QTest::newRow("empty") << QByteArray() << "User:  Zeit:  ";
    QTest::newRow("binary") << QByteArray("\x00\x01\xfe\r\n\x81\xff\x00", 8)
                            << QString::fromUtf8("User: þ Zeit: \u0081ÿ") + QChar(0) + " ";
    QTest::newRow("long line") << QByteArray(100000, 'n') << "User: nnnn";
}

void KundeLockTest::oddLockFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, holder);
    f().writeData("tmp.acc", bytes);
    dlg().expectMessageContaining(MsgKind::Warning, holder);
    auto w = testing::startKunde();
    verifyEditing(*w, false);
    QVERIFY(w->close());
    QCOMPARE(f().readData("tmp.acc"), bytes); // left as found
}

void KundeLockTest::startWithoutCustomerFileWritesNoLock()
{
    QFile::remove(f().customerFile());
    f().writeData("tmp.acc", "alt\r\n");
    auto w = testing::startKunde();
    QVERIFY(!QFile::exists(f().lockFile())); // the stale lock is deleted, none written
    verifyEditing(*w, true);
    QVERIFY(w->NewRecordMode);
    QVERIFY(w->close());
    QVERIFY(!QFile::exists(f().lockFile()));
}

KTX_GUI_TEST_MAIN(KundeLockTest)
} // namespace tst_kunde_lock

#include "tst_kunde_lock.moc"
