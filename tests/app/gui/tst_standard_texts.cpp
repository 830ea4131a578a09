// Qt's own texts (standard buttons such as Yes/No/Cancel) and the default
// captions of message boxes follow the UI language of the window in front.
// With KTX_SHOTS_DIR set, the boxes are kept there as screenshots (run the
// test under Xvfb with QT_QPA_PLATFORM=xcb to see the real screen).
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"

#include "mailing/gui/new_mail_window.h"
#include "platform/gui/qt_dialogs.h"
#include "platform/gui/qt_language.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tst_standard_texts {

using platform::MsgButtons;
using platform::MsgKind;

namespace {

// The text Qt gives a standard button now.
QString buttonText(QMessageBox::StandardButton which)
{
    // A throwaway box is built on each call, so the text comes from whatever Qt translation is
    // installed at that moment; callers read it before and after switching languages.
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text();
}

// What answerNextBox read from the box; defaultButton stays empty when the box has no default
// button.
struct SeenBox {
    QString caption;
    QStringList buttons;
    QString text;
    QString defaultButton;
};

// Waits for the next message box, notes what it shows, keeps a screenshot
// when asked to and closes it with `answer` (NoButton: with Enter).
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton answer, const QString& shotName)
{
    // The timer has no parent and removes itself with deleteLater once it has handled one box, so
    // each call answers exactly one message box.
    auto* poll = new QTimer;
    // The lambda fills `seen` by reference, so the caller's SeenBox must outlive the box; the
    // callers keep it on their stack while the call that shows the modal box blocks. `ticks`
    // counts only the ticks on which a box was visible.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, answer, shotName, ticks = 0]() mutable {
        // Other modal widgets give null from qobject_cast and are skipped; the timer keeps waiting
        // for a QMessageBox.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // A few ticks more, so that a real X server has drawn the box.
        if (++ticks < 10)
            return;
        // With a 20 ms interval and the tenth visible tick, the box has been on screen for about
        // 180 ms before it is read.
        poll->stop();
        poll->deleteLater();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        // defaultButton() can be null, so the text is only read when a default exists.
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        // buttons() order depends on the style, which is why closePrompt sorts before comparing.
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        const QString dir = qEnvironmentVariable("KTX_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            // grab() renders the box alone; it works on any platform, whereas the full-screen grab
            // below is only taken under xcb.
            box->grab().save(dir + QLatin1Char('/') + shotName + QStringLiteral("-box.png"));
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                box->screen()->grabWindow(0).save(dir + QLatin1Char('/') + shotName + QStringLiteral("-screen.png"));
        }
        // NoButton presses Enter, so the box answers with its default button and the test sees
        // what that default does.
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Return); // what Enter answers
        else
            box->button(answer)->click();
    });
    // The timer is started before the caller opens the box, because that call blocks in the modal
    // loop where the timer then fires.
    poll->start(20);
}

} // namespace

class StandardTextsTest : public testing::KundeWindowTest {
    Q_OBJECT

    platform::QtDialogs m_realDialogs;

private slots:
    // All tests start from a German system, so rows with language 0 need no language switch.
    void initTestCase() { useGermanSystem(); }
    void init() { setUpTest(); }
    void cleanup()
    {
        // Restores the fixture's dialog service, so the next test does not reach m_realDialogs
        // that some tests installed.
        platform::setDialogService(&dlg());
        tearDownTest();
    }

    void closePrompt_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        // language 0 keeps the German system and 1 switches the window with Englisch1Click; the
        // button lists carry Qt's accelerator ampersands.
        QTest::newRow("German") << 0 << "Daten geändert" << QStringList{"&Ja", "&Nein", "Abbrechen"};
        QTest::newRow("English") << 1 << "Data changed" << QStringList{"&Yes", "&No", "Cancel"};
    }
    void closePrompt()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        f().writeCustomers({"1;d;Frau;Alpha"});
        auto w = testing::startKunde();
        if (language == 1)
            w->Englisch1Click();
        w->show();
        // Changing the name marks the data as changed, which is what makes close() ask.
        testing::retype(w->EditName, QStringLiteral("Beta"));

        // The real boxes from here on.
        platform::setDialogService(&m_realDialogs);
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Cancel, QStringLiteral("close-prompt-") + QTest::currentDataTag());
        // close() returns false because the Cancel answer keeps the window open.
        QVERIFY(!w->close()); // Cancel keeps the window open
        QCOMPARE(seen.caption, caption);
        // Both lists are sorted, so only the set of button texts is compared, not their order.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(seen.buttons, buttons);
        // Cancel also leaves the typed name untouched.
        QCOMPARE(w->EditName->text(), QStringLiteral("Beta"));
    }

    void deleteQuestionDefaultsToNo_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("no");
        QTest::newRow("German") << 0 << "Datensatz löschen" << "&Nein";
        QTest::newRow("English") << 1 << "Delete record" << "&No";
    }
    void deleteQuestionDefaultsToNo()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, no);
        f().writeCustomers({"1001;d;Frau;Alpha;Anna"});
        // Snapshot of the customer file, compared after the answer to prove nothing was deleted.
        const QByteArray before = f().readData("clients.csv");
        auto w = testing::startKunde();
        if (language == 1)
            w->Englisch1Click();
        w->show();

        platform::setDialogService(&m_realDialogs);
        SeenBox seen;
        answerNextBox(seen, QMessageBox::NoButton, QStringLiteral("delete-question-") + QTest::currentDataTag());
        // The question opens inside this call, and answerNextBox answers it with Enter.
        w->Button7Click();
        QCOMPARE(seen.caption, caption);
        // The text names the record by its number and by "name, prename".
        QVERIFY(seen.text.contains("1001"));
        QVERIFY(seen.text.contains("Alpha, Anna"));
        QCOMPARE(seen.defaultButton, no);
        // Enter answered No: the customer is still there.
        QCOMPARE(f().readData("clients.csv"), before);
        QCOMPARE(w->EditName->text(), QStringLiteral("Alpha"));
    }

    void defaultCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("German information") << 0 << int(MsgKind::Information) << "Information";
        QTest::newRow("German warning") << 0 << int(MsgKind::Warning) << "Warnung";
        QTest::newRow("German error") << 0 << int(MsgKind::Error) << "Fehler";
        QTest::newRow("German confirmation") << 0 << int(MsgKind::Confirmation) << "Bestätigen";
        QTest::newRow("English warning") << 1 << int(MsgKind::Warning) << "Warning";
        QTest::newRow("English error") << 1 << int(MsgKind::Error) << "Error";
    }
    void defaultCaptions()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        // Sets the Qt language directly, without a window, so only the caption lookup by kind is
        // tested.
        platform::setQtLanguage(language);
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok, QStringLiteral("caption"));
        // The empty caption makes the dialog service choose the default caption for the kind.
        m_realDialogs.message(MsgKind(kind), QString(), QStringLiteral("Text"), MsgButtons::Ok);
        QCOMPARE(seen.caption, caption);
        // OK is the same in both languages, so the list holds exactly that one text.
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    }

    void languageSwitchesOfBothWindows()
    {
        auto w = testing::startKunde();
        // German here comes from useGermanSystem in initTestCase.
        QCOMPARE(buttonText(QMessageBox::Yes), QStringLiteral("&Ja")); // German system
        w->Englisch1Click();
        QCOMPARE(buttonText(QMessageBox::Yes), QStringLiteral("&Yes"));
        w->Deutsch1Click();
        QCOMPARE(buttonText(QMessageBox::Cancel), QStringLiteral("Abbrechen"));
        w->Englisch1Click();

        // The mail window in front brings its own language and gives ours back.
        mailing::TFormNewMail mail;
        // Button10Click uses this local window, which must stay alive until the call returns.
        w->FormNewMail = &mail;
        QStringList inMailWindow;
        // A zero-delay timer only fires once an event loop runs, so the lambda runs while
        // Button10Click has the mail window open and records the texts seen there.
        QTimer::singleShot(0, &mail, [&] {
            inMailWindow << buttonText(QMessageBox::Yes); // English, as stored
            mail.German1Click();
            inMailWindow << buttonText(QMessageBox::Yes);
            mail.close();
        });
        w->Button10Click();
        // The mail window started English and its own German switch changed Qt's texts while it
        // was in front.
        QCOMPARE(inMailWindow, (QStringList{"&Yes", "&Ja"}));
        // After the mail window closes, the main window's English is back.
        QCOMPARE(buttonText(QMessageBox::Yes), QStringLiteral("&Yes"));
    }
};

KTX_GUI_TEST_MAIN(StandardTextsTest)
} // namespace tst_standard_texts

#include "tst_standard_texts.moc"
