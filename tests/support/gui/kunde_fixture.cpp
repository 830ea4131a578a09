/*
 * Gives each window test its own per-user and all-users folders inside a temporary folder, starts
 * the customer window and feeds its fields keystrokes. KundeWindowTest builds the folders and the
 * scripted dialogs in setUpTest and drops them in tearDownTest, so f() and dlg() are usable only
 * between those two calls. Text reaches fields as key events rather than through setText.
 * whileShownModally runs a test's checks from inside the modal loop that its `open` call starts.
 */
#include "gui/kunde_fixture.h"

#include "platform/app_folders.h"
#include "platform/date_format.h"
#include "platform/text_codec.h"
#include "test_env.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace testing {

KundeFolders::KundeFolders()
{
    // Both folders exist before the program is pointed at them. The ktxcstdat data folder below
    // the user folder is not made here.
    QDir().mkpath(userDir());
    QDir().mkpath(commonDir());
    platform::folders::setUserAppData(userDir());
    platform::folders::setCommonAppData(commonDir());
}

KundeFolders::~KundeFolders()
{
    // The destructor body runs before m_dir is destroyed, so the program lets go of these folders
    // before the temporary folder is removed.
    platform::folders::setUserAppData({});
    platform::folders::setCommonAppData({});
}

void KundeFolders::writeCustomers(const QStringList& records) const
{
    QByteArray bytes = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                       "zipcode;city;country;telephone;mobilphone;fax\r\n";
    // Each record goes in as given: one line of ';'-separated fields in the header's column order,
    // converted to the Ansi encoding.
    for (const QString& r : records)
        bytes += platform::codec::encode(r, platform::TextEncoding::Ansi) + "\r\n";
    writeData(QStringLiteral("clients.csv"), bytes);
}

void KundeFolders::writeData(const QString& name, const QByteArray& bytes) const
{
    writeBytes(dataDir() + name, bytes);
}

QByteArray KundeFolders::readData(const QString& name) const
{
    return readBytes(dataDir() + name);
}

void KundeWindowTest::useGermanSystem()
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
}

void KundeWindowTest::setUpTest()
{
    m_folders = std::make_unique<KundeFolders>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void KundeWindowTest::tearDownTest()
{
    // The scripted dialogs are checked before anything is released, so questions that never came
    // fail this test. The folders go last.
    m_dialogs->verify();
    m_dialogs.reset();
    m_folders.reset();
}

std::unique_ptr<customers::TFormKunde> startKunde()
{
    auto w = std::make_unique<customers::TFormKunde>();
    w->show();
    // Showing the widget does not run the form's start-up, so FormShow is called explicitly once
    // the window is visible.
    w->FormShow();
    return w;
}

namespace {

// Key presses carrying any character, umlauts included (QTest::keyClicks
// knows ASCII only).
void sendCharacters(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        // Key_unknown carrying the character as text lets the widget insert any character.
        // sendEvent delivers each press and release at once, with no event loop needed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

void typeInto(QWidget* field, const QString& text)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        // Moving to the end first makes the typed text append to what the memo already holds.
        memo->moveCursor(QTextCursor::End);
        sendCharacters(memo, text);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(field);
    QVERIFY(edit);
    // end(false) moves the cursor without selecting, so the typed text is appended rather than
    // replacing a selection.
    edit->end(false);
    sendCharacters(edit, text);
}

void retype(QWidget* field, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    QVERIFY(edit);
    // Select-all followed by a Delete key press clears the old text the way an operator would,
    // before the new text is typed.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    sendCharacters(edit, text);
}

void whileShownModally(QWidget* window, const std::function<void()>& open, const std::function<void()>& inside)
{
    bool shown = false;
    // This is queued before open() runs, so it fires inside the modal loop that open() starts. If
    // open() returns without showing the window modally, the lambda has not run, shown stays false
    // and the check after open() fails.
    QTimer::singleShot(0, window, [&] {
        shown = QApplication::activeModalWidget() == window;
        QVERIFY(shown);
        window->activateWindow(); // the window's keys need it active
        QVERIFY(QTest::qWaitForWindowActive(window));
        inside();
        // Closing ends the modal loop so that open() can return.
        if (window->isVisible())
            window->close();
    });
    open();
    QVERIFY(shown);
    QVERIFY(!window->isVisible());
}

} // namespace testing
