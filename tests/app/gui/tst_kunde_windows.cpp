// The main window's hand-offs: the settings dialog (with a restore that the
// window takes in), the about box, the update command, the mail and dial
// buttons.
#include "app/gui/about_box.h"
#include "common/record_fields.h"
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "gui/screenshots.h"
#include "platform/app_folders.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"
#include "settings/gui/form_config.h"
#include "shell_scripts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace tst_kunde_windows {

using platform::MsgKind;
using platform::MsgResult;
using testing::retype;
using testing::typeInto;

namespace {

// Customer records as semicolon-separated rows; A and B go into the working customer file, while X
// and Y exist only in the backup that the restore case reads, so the window's fields show which
// file it loaded.
const QString kCustomerA = "1;01.02.2020;Herr;Alt;Anton;;anton@example.org;Weg;1;DE;10115;Berlin;030 123;;";
const QString kCustomerB = "2;01.02.2020;Frau;Bode;Berta;;berta@example.org;Weg;2;DE;10115;Berlin;;;";
const QString kRestoredX = "7;03.04.2021;Herr;Xaver;Xeno;;x@example.org;Gasse;7;DE;80331;München;;;";
const QString kRestoredY = "8;03.04.2021;Frau;Ypsilon;Yvonne;;y@example.org;Gasse;8;DE;80331;München;;;";

} // namespace

// The cases drive one main window each, opened by testing::startKunde, and script the message
// boxes they expect before the click that raises them.
class KundeWindowsTest : public testing::KundeWindowTest {
    Q_OBJECT

private slots:
    // Runs once before all cases, so texts are expected in German unless a case switches the
    // window with Englisch1Click.
    void initTestCase() { useGermanSystem(); }
    void init() { setUpTest(); }
    void cleanup()
    {
        tearDownTest();
        // The update cases point the application folder at a temporary directory that is gone
        // after the case; cleanup runs after every case, including a failing one, so the override
        // never reaches the next case.
        platform::folders::overrideApplicationFolder(QString());
    }

    // QtTest runs each slot ending in _data first and runs its partner once per row, fetching the
    // columns with QFETCH.
    void settingsDialogHandOff();
    void restoreReloadsTheCustomerFile_data();
    void restoreReloadsTheCustomerFile();
    void mailButton_data();
    void mailButton();
    void dialButton_data();
    void dialButton();
    void aboutBox_data();
    void aboutBox();
    void updateCommandStartsTheInstaller();
    void updateCommandWithoutInstaller_data();
    void updateCommandWithoutInstaller();
};

void KundeWindowsTest::settingsDialogHandOff()
{
    f().writeCustomers({kCustomerA});
    f().writeData("config.dat", "A1 Widget\r\n");
    // The catalogue written just before holds one line, which the combo box shows as one item.
    auto w = testing::startKunde();
    settings::TFormConfig config(w.get());
    w->FormConfig = &config;
    QCOMPARE(w->ComboBox1->count(), 1);

    bool checked = false;
    // Button9Click only returns when the modal dialog closes, so the dialog is inspected and
    // closed from a zero-delay timer that fires inside its event loop.
    QTimer::singleShot(0, &config, [&] {
        // The result goes into a flag and is verified after the dialog closes: the dialog must be
        // the active modal widget, start in language 0 with the data directory and its config.dat,
        // have the check box clear and show no busy cursor.
        checked = QApplication::activeModalWidget() == &config && config.Sprache == 0
                  && config.DataPfad == f().dataDir() && config.ProdFile == f().dataDir() + "config.dat"
                  && !config.CheckBox1->isChecked() && !QApplication::overrideCursor()
                  && config.EditPfad->text() == f().dataDir();
        config.CheckBox1->setChecked(true);
        config.MemoArtikel->setPlainText("A1 Widget\nB2 Gadget\nC3 Gizmo");
        // BitBtn6 closes and keeps the changes: the check box becomes SuggestNumbers 1, and the
        // three memo lines become three combo items.
        config.BitBtn6Click();
    });
    w->Button9Click();
    QVERIFY(checked);
    QCOMPARE(w->SuggestNumbers, 1);
    QCOMPARE(w->ComboBox1->count(), 3); // the catalogue as the dialog saved it
    QVERIFY(!QApplication::overrideCursor());

    // Quit takes the check box back too, and leaves the catalogue.
    QTimer::singleShot(0, &config, [&] {
        config.CheckBox1->setChecked(false);
        config.MemoArtikel->setPlainText("discarded");
        config.BitBtn2Click();
    });
    w->Button9Click();
    QCOMPARE(w->SuggestNumbers, 0);
    QCOMPARE(w->ComboBox1->count(), 3);
    // Quit rereads nothing, so the window still holds its single customer.
    QCOMPARE(w->Records.recordCount(), 1); // not reloaded without a restore
}

void KundeWindowsTest::restoreReloadsTheCustomerFile_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer"); // to the save prompt, when edited
    // Without edits no save prompt is scripted, so the answer column is not used in this row.
    QTest::newRow("no edits") << false << int(MsgResult::No);
    QTest::newRow("edits dropped") << true << int(MsgResult::No);
    QTest::newRow("edits saved first") << true << int(MsgResult::Yes);
}

void KundeWindowsTest::restoreReloadsTheCustomerFile()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    // A backup made earlier, with two other customers and another catalogue.
    const QString backup = f().root() + "/backup/";
    QByteArray restored = "number;date;title;name;prename;companyname;email;address;streetnumber;"
                          "zipcode;city;country;telephone;mobilphone;fax\r\n";
    restored += kRestoredX.toLatin1() + "\r\n" + kRestoredY.toLatin1() + "\r\n";
    testing::writeBytes(backup + "clients.csv", restored);
    testing::writeBytes(backup + "config.dat", "Z9 Restored\r\n");

    f().writeCustomers({kCustomerA, kCustomerB});
    auto w = testing::startKunde();
    settings::TFormConfig config(w.get());
    w->FormConfig = &config;
    // Button4 moves the window to the second customer, so the check after the restore shows that
    // it jumps back to the first.
    w->Button4Click(); // at the second customer
    QCOMPARE(w->EditName->text(), QString("Bode"));
    // The boxes are expected in order: the restore question, then the save prompt only when the
    // record was edited, then the notice that the data was restored.
    dlg().expectMessageContaining(MsgKind::Confirmation, "Daten wiederherstellen?", MsgResult::Yes);
    if (edited) {
        retype(w->EditName, "Bodenstein");
        dlg().expectMessage(MsgKind::Confirmation, "Jetzt speichern?", MsgResult(answer));
    }
    dlg().expectMessageContaining(MsgKind::Information, "Daten wiederhergestellt.");
    // BitBtn3 runs the restore from the path typed into EditBackup, and BitBtn2 closes the dialog;
    // the window then reloads the customer file and the catalogue.
    QTimer::singleShot(0, &config, [&] {
        config.EditBackup->setText(backup);
        config.BitBtn3Click();
        config.BitBtn2Click();
    });
    w->Button9Click();

    // The window shows the restored file's first customer and offers the
    // restored catalogue.
    QCOMPARE(w->Records.recordCount(), 2);
    // CurrentRecord counts from 1: the first restored customer, Xaver, is record 1.
    QCOMPARE(w->CurrentRecord, 1);
    QCOMPARE(w->EditName->text(), QString("Xaver"));
    QCOMPARE(w->ComboBox1->count(), 1);
    QCOMPARE(w->ComboBox1->itemText(0), QString("Z9 Restored"));
    // When the edits were saved first, the restore still replaces them, so nothing is left
    // unsaved.
    QVERIFY(!w->HasUnsavedChanges());
    QCOMPARE(w->statusText(1), QString("Kunden:  2"));
    testing::saveShot(w.get(), "main-after-restore");

    // Closing writes what the window holds now: the restored customers.
    w->close();
    // Even in the "edits saved first" row, the file holds the restored bytes, not Bodenstein, and
    // closing removes the lock file.
    QCOMPARE(f().readData("clients.csv"), restored);
    QVERIFY(!QFileInfo::exists(f().lockFile()));
}

void KundeWindowsTest::mailButton_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("url"); // "" for nothing opened
    QTest::newRow("address") << "anna@example.org" << "mailto:anna@example.org";
    // Surrounding blanks are not trimmed but percent-encoded into the address.
    QTest::newRow("blanks kept") << " anna@example.org " << "mailto:%20anna@example.org%20";
    // The question mark and equals sign are percent-encoded, so the text stays part of the address
    // and adds no query to the mailto URL.
    QTest::newRow("no parameters") << "a@b.de?cc=evil@x.org" << "mailto:a@b.de%3Fcc%3Devil@x.org";
    // Only blanks: no URL is handed over and no message box is scripted.
    QTest::newRow("blank field") << "   " << "";
}

void KundeWindowsTest::mailButton()
{
    QFETCH(QString, field);
    QFETCH(QString, url);
    testing::RecordedDesktop desktop;
    auto w = testing::startKunde();
    w->Editmail->setText(field);
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    QCOMPARE(desktop.opened.size(), url.isEmpty() ? 0 : 1);
    if (!url.isEmpty())
        QCOMPARE(desktop.opened.first().toString(QUrl::FullyEncoded), url);

    // A desktop that takes nothing: the operator hears of it.
    if (!url.isEmpty()) {
        // With the desktop refusing to open the URL, a second attempt must raise the German error
        // box.
        desktop.openSucceeds = false;
        dlg().expectMessage(MsgKind::Error, "Das Mailprogramm konnte nicht gestartet werden.");
        w->BitBtn1Click();
    }
}

void KundeWindowsTest::dialButton_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<int>("answer"); // -1: no question
    QTest::addColumn<QString>("message"); // after the answer, "" for none
    QTest::addColumn<QString>("url");
    const QString noHandlerDe = "Kein Programm für Telefonanrufe eingerichtet. Feature nicht verfügbar!";
    const QString noHandlerEn = "No application for telephone calls is set up. Feature not available!";
    // Only digits and a leading plus survive: "+49 (030) 123-45 6" becomes tel:+49030123456, and
    // without the plus, tel:030123456.
    QTest::newRow("global number keeps its plus") << 0 << "+49 (030) 123-45 6" << true << int(MsgResult::Yes) << ""
                                                  << "tel:+49030123456";
    QTest::newRow("local number: digits handed over") << 0 << "(030) 123-45 6" << true << int(MsgResult::Yes)
                                                      << "" << "tel:030123456";
    QTest::newRow("No dials nothing") << 0 << "030 1234" << true << int(MsgResult::No) << "" << "";
    QTest::newRow("only letters") << 0 << "office" << true << -1 << "Keine Telefonnummer!" << "";
    // A plus with brackets and a dash but no digit still counts as no number, so the question is
    // never asked.
    QTest::newRow("only letters, English") << 1 << "+()-" << true << -1 << "No telephone number!" << "";
    // Without a tel handler the question is still asked, and Yes then leads to the error.
    QTest::newRow("no telephone program") << 0 << "030 1234" << false << int(MsgResult::Yes) << noHandlerDe
                                          << "";
    QTest::newRow("no telephone program, English") << 1 << "030 1234" << false << int(MsgResult::Yes)
                                                   << noHandlerEn << "";
}

void KundeWindowsTest::dialButton()
{
    QFETCH(int, language);
    QFETCH(QString, phone);
    QFETCH(bool, handler);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QString, url);
    testing::RecordedDesktop desktop;
    if (handler)
        desktop.handlers.insert("tel");
    auto w = testing::startKunde();
    if (language != 0)
        w->Englisch1Click();
    w->EditPhone->setText(phone);
    // The mobile field is filled so that a row would fail if the button dialled it instead of
    // EditPhone.
    w->EditMobile->setText("0170 999"); // never dialled
    const QString caption = language == 0 ? "Wählen" : "Dial";
    // A negative answer means the number had no digits, so no question is scripted; every expected
    // box must carry the dial caption.
    if (answer >= 0)
        dlg().expectMessage(MsgKind::Confirmation, language == 0 ? "Telefonnr jetzt wählen?" : "Dial now?",
                            MsgResult(answer)).caption = caption;
    if (!message.isEmpty())
        dlg().expectMessage(answer < 0 ? MsgKind::Information : MsgKind::Error, message).caption = caption;
    QTest::mouseClick(w->BtnTel, Qt::LeftButton);
    QCOMPARE(desktop.opened.size(), url.isEmpty() ? 0 : 1);
    if (!url.isEmpty())
        QCOMPARE(desktop.opened.first().toString(QUrl::FullyEncoded), url);
}

void KundeWindowsTest::aboutBox_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("url");
    QTest::newRow("German") << 0 << "Über ..." << "www.zodizuz.de" << "https://www.zodizuz.de/";
    QTest::newRow("English") << 1 << "About ..." << "www.zodizuz.com" << "https://www.zodizuz.com/";
}

void KundeWindowsTest::aboutBox()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, link);
    QFETCH(QString, url);
    testing::RecordedDesktop desktop;
    testing::RecordedHelp help;
    auto w = testing::startKunde();
    app::TAboutBox about(w.get());
    w->AboutBox = &about;
    if (language != 0)
        w->Englisch1Click();
    QVERIFY(w->berKtxClient1->isEnabled());

    // Read inside the about box's modal loop and compared after trigger returns, once the box is
    // closed.
    QString shown[4];
    bool modal = false;
    QTimer::singleShot(0, &about, [&] {
        modal = QApplication::activeModalWidget() == &about;
        shown[0] = about.windowTitle();
        shown[1] = about.Label1->text();
        shown[2] = about.LabelRelease->text() + " " + about.LabelVersion->text();
        shown[3] = about.Label5->text();
        testing::saveShot(&about, language == 0 ? "about-de" : "about-en");
        QCOMPARE(about.Label5->cursor().shape(), Qt::PointingHandCursor);
        // Clicking the link label opens the site through the desktop; F1 on BitBtn1 needs the box
        // to be the active window, because key events go there, and must make one help request of
        // topic 0 in the window's language.
        QTest::mouseClick(about.Label5, Qt::LeftButton);
        about.activateWindow();
        if (QTest::qWaitForWindowActive(&about))
            QTest::keyClick(about.BitBtn1, Qt::Key_F1);
        // Closing through BitBtn1 ends the modal loop, so trigger returns.
        QTest::mouseClick(about.BitBtn1, Qt::LeftButton);
    });
    w->berKtxClient1->trigger();
    QVERIFY(modal);
    QVERIFY(!about.isVisible());
    QCOMPARE(shown[0], caption);
    QCOMPARE(shown[1], QString("ZodIzuz Pro"));
    const QString version = common::GetFileVersionString(platform::folders::applicationFilePath());
    QVERIFY(version.count('.') == 3); // the running file's own version
    QCOMPARE(shown[2], "Release " + version);
    QCOMPARE(shown[3], link);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl(url)});
    QCOMPARE(help.requests, (QList<std::pair<int, int>>{{0, language}}));
    QCOMPARE(about.size(), QSize(336, 201));
    QCOMPARE(about.ProgramIcon->pixmap().size(), QSize(48, 48));
}

void KundeWindowsTest::updateCommandStartsTheInstaller()
{
    testing::HiddenPath noPkexec;
    QTemporaryDir appDir;
    // The script writes each argument in brackets, one per line, into args.tmp and then renames
    // it, so the test never reads a half-written args.txt.
    testing::writeShellScript(appDir.path() + "/ktxclient-installer",
                              "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/args.tmp\"\n"
                              "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
    auto w = testing::startKunde();
    w->Englisch1Click();
    // The override comes after start-up, so only the update command looks in the folder holding
    // the script.
    platform::folders::overrideApplicationFolder(appDir.path());
    QVERIFY(w->NachUpdatessuchen1->isEnabled());
    w->NachUpdatessuchen1->trigger();
    // The installer runs as a separate process, so the test polls for the file for up to 60
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(appDir.path() + "/args.txt"), 60000);
    const QStringList args = QString::fromUtf8(testing::readBytes(appDir.path() + "/args.txt"))
                                 .split('\n', Qt::SkipEmptyParts);
    // Four arguments: the first must be ktxupdsw and the last 1; the two in between are not
    // checked.
    QCOMPARE(args.size(), 4);
    QCOMPARE(args[0], QString("[ktxupdsw]"));
    QCOMPARE(args[3], QString("[1]"));
}

void KundeWindowsTest::updateCommandWithoutInstaller_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("says");
    QTest::newRow("German") << 0 << "Nach Updates suchen" << "Paketverwaltung des Systems";
    QTest::newRow("English") << 1 << "Check for updates" << "the system's package manager";
}

void KundeWindowsTest::updateCommandWithoutInstaller()
{
    // A system package brings no installer program: the command says where
    // updates come from instead of doing nothing.
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, says);
    QTemporaryDir appDir;
    auto w = testing::startKunde();
    if (language != 0)
        w->Englisch1Click();
    // The empty temporary folder has no installer, so the command must fall back to the notice.
    platform::folders::overrideApplicationFolder(appDir.path());
    // The notice must mention the package manager and carry the command's caption in the window's
    // language.
    dlg().expectMessageContaining(MsgKind::Information, says).caption = caption;
    w->NachUpdatessuchen1->trigger();
    platform::folders::overrideApplicationFolder(QString());
}

KTX_GUI_TEST_MAIN(KundeWindowsTest)
} // namespace tst_kunde_windows

#include "tst_kunde_windows.moc"
