// The settings and backup dialog as the operator uses it.
#include "gui/gui_test_main.h"
#include "gui/screenshots.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include "platform/date_format.h"
#include "platform/help.h"
#include "settings/gui/form_config.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QToolButton>

namespace tst_form_config {

using platform::MsgKind;
using platform::MsgResult;
using settings::TFormConfig;

namespace {

// A data folder with the files of a running program, and a backup folder.
struct Folders {
    // dir is declared first, so its path exists when data and backup are built from it. Both paths
    // end in '/', and everything is removed when the QTemporaryDir goes away.
    QTemporaryDir dir;
    QString data = dir.path() + "/data/";
    QString backup = dir.path() + "/backup/";
    Folders()
    {
        QDir().mkpath(data);
        QDir().mkpath(backup);
        // Three kinds of file (.csv, .dat and .acc) are made, and a backup must copy all four
        // files.
        testing::writeBytes(data + "clients.csv", "header\r\n1;a\r\n");
        testing::writeBytes(data + "config.dat", "A1 Widget\r\nB2 Gadget\r\n");
        testing::writeBytes(data + "1product.dat", "A1 Widget\r\n");
        testing::writeBytes(data + "tmp.acc", "anna\r\n");
    }
};

// Makes a file look older or newer than now.
void age(const QString& path, int seconds)
{
    // The file is opened read-write because setFileTime needs an open file. A negative number of
    // seconds makes it older. A failed QVERIFY here only leaves the helper, but it still marks the
    // test as failed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
}

// The folder a backup or restore kept the replaced files in, if any.
QString keptFolder(const QString& folder)
{
    // Exactly one "replaced-*" folder gives its path with a final '/'. None or several give an
    // empty string, which the tests compare against to show nothing was kept.
    const QStringList kept = QDir(folder).entryList({"replaced-*"}, QDir::Dirs);
    return kept.size() == 1 ? folder + kept.first() + '/' : QString();
}

// Folders and language are set before show(), because showing fills the fields from them. Language
// 0 is German and 1 is English.
void openDialog(TFormConfig& dialog, const Folders& f, int language = 0)
{
    dialog.DataPfad = f.data;
    dialog.ProdFile = f.data + "config.dat";
    dialog.Sprache = language;
    dialog.show();
}

} // namespace

class TestFormConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ScriptedDialogs> m_dialogs;
    // A new ScriptedDialogs is made before each test function and verified, then dropped, after
    // it, so expectations never carry over between tests.
    testing::ScriptedDialogs& dlg() { return *m_dialogs; }

private slots:
    void init() { m_dialogs = std::make_unique<testing::ScriptedDialogs>(); }
    void cleanup()
    {
        m_dialogs->verify();
        m_dialogs.reset();
    }

    void texts_data();
    void texts();
    void showingFillsTheFields();
    void backupThenNextShowing();
    void cancelledChooserCopiesNothing();
    void failedBackupCopiesAreNamed();
    void dataPathWithoutSeparator();
    void saveAndQuit_data();
    void saveAndQuit();
    void restore_data();
    void restore();
    void restoreWaitsForTheOpener();
    void restoreAsksAndKeepsWhatItReplaces_data();
    void restoreAsksAndKeepsWhatItReplaces();
    void backupOverANewerCustomerFileAsks_data();
    void backupOverANewerCustomerFileAsks();
    void backupOfNothingSaysSo();
    void catalogueKeepsTheFilesText();
    void openFolderButtons();
    void f1OpensHelp();
};

void TestFormConfig::texts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    // The order of the texts follows the list read in texts(). The sixth is the tooltip that both
    // open-folder buttons share.
    QTest::newRow("German") << 0
                            << QStringList{"Einstellungen", "Kundennummer vorschlagen", "Artikel", "Datenpfad",
                                           "Sicherungspfad", "Verzeichnis öffnen", "Sicherung anlegen",
                                           "Daten wiederherstellen", "Einstellungen speichern", "Schliessen"};
    QTest::newRow("English") << 1
                             << QStringList{"Configuration", "Recommend client number", "Products",
                                            "Data path", "Backup path", "Open folder", "Create Backup",
                                            "Restore data", "Save settings", "Quit"};
}

void TestFormConfig::texts()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    Folders f;
    TFormConfig d;
    // The dialog is shown once in the other language and hidden again, so the texts checked next
    // have to come from switching on the second showing.
    d.Sprache = 1 - language; // the other language first: showing switches
    d.show();
    d.hide();
    openDialog(d, f, language);
    QCOMPARE((QStringList{d.windowTitle(), d.CheckBox1->text(), d.Label1->text(), d.LabelPfad->text(),
                          d.LabelBackup->text(), d.BitBtn5->toolTip(), d.BitBtn1->text(), d.BitBtn3->text(),
                          d.BitBtn6->text(), d.BitBtn2->text()}),
             texts);
    QCOMPARE(d.BitBtn4->toolTip(), texts[5]);
    // Sample content is filled in for the screenshot only. None of it is compared.
    d.MemoArtikel->setPlainText("A1 Widget\nB2 Gadget\n4711 Schrauben M4 x 20, verzinkt\n4712 Muttern M4");
    d.EditBackup->setText("/media/stick/ktx-backup/");
    d.ProgressBar1->setValue(60);
    testing::saveShot(&d, language == 0 ? "settings-de" : "settings-en");
    // The dialog has a fixed size. The loop below checks that each button is at least as wide as
    // its text needs in that size.
    QCOMPARE(d.size(), QSize(548, 431));
    // Every text fits its control.
    for (QPushButton* b : {d.BitBtn1, d.BitBtn3, d.BitBtn6, d.BitBtn2})
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
}

void TestFormConfig::showingFillsTheFields()
{
    Folders f;
    TFormConfig d;
    d.EditBackup->setText("/kept/");
    openDialog(d, f);
    QCOMPARE(d.EditPfad->text(), f.data);
    QCOMPARE(d.EditBackup->text(), QString("/kept/")); // no backup.inf: the field keeps its text
    // The catalogue's CR LF lines show as plain lines, with no empty line after the last one.
    QCOMPARE(d.MemoArtikel->toPlainText(), QString("A1 Widget\nB2 Gadget"));
    QCOMPARE(d.ProgressBar1->value(), 0);
    QCOMPARE(d.backupInfPath(), f.data + "backup.inf");
    d.close();
    // Closing writes the backup field's text, with CR LF, to backup.inf in the data folder.
    QCOMPARE(testing::readBytes(f.data + "backup.inf"), QByteArray("/kept/\r\n"));

    // A missing catalogue shows an empty list.
    QFile::remove(f.data + "config.dat");
    // The same dialog is shown again after config.dat was removed, so an earlier catalogue must
    // not stay in the list.
    openDialog(d, f);
    QCOMPARE(d.MemoArtikel->toPlainText(), QString());
    d.close();
}

void TestFormConfig::backupThenNextShowing()
{
    Folders f;
    TFormConfig d;
    openDialog(d, f);
    QCOMPARE(d.EditBackup->text(), QString()); // first showing without backup.inf
    testing::writeBytes(f.backup + "clients.csv", "an earlier backup\r\n");
    age(f.backup + "clients.csv", -3600); // older: replaced without a question

    // The chooser hands back the folder without its final '/'. The field must still end up with
    // f.backup, which has the separator.
    dlg().expectFolder(f.dir.path() + "/backup").caption = "Zielordner für Backup wählen";
    d.BitBtn1Click();
    // Every file in the data folder must be copied byte for byte, including the older clients.csv
    // it overwrote.
    for (const QString name : {"clients.csv", "config.dat", "1product.dat", "tmp.acc"})
        QCOMPARE(testing::readBytes(f.backup + name), testing::readBytes(f.data + name));
    QCOMPARE(d.EditBackup->text(), f.backup);
    // The bar is full after the backup and back at 0 on the next showing.
    QCOMPARE(d.ProgressBar1->value(), d.ProgressBar1->maximum());
    d.BitBtn2Click(); // Quit

    d.EditBackup->clear();
    // The field was cleared before showing, so f.backup can only come from backup.inf, written
    // when Quit closed the dialog.
    openDialog(d, f);
    QCOMPARE(d.EditBackup->text(), f.backup);
    QCOMPARE(d.ProgressBar1->value(), 0);
    // The chooser opens at the folder chosen before.
    dlg().expectFolder(std::nullopt);
    d.BitBtn1Click();
    // std::nullopt is a cancelled chooser. Only the folder it was opened at is checked.
    QCOMPARE(dlg().asked().last().initial, f.dir.path() + "/backup");
    d.close();
}

void TestFormConfig::cancelledChooserCopiesNothing()
{
    Folders f;
    TFormConfig d;
    openDialog(d, f);
    d.EditBackup->setText("/somewhere/");
    dlg().expectFolder(std::nullopt);
    d.BitBtn1Click();
    // After a cancelled chooser, nothing is copied and the field keeps its old text.
    QCOMPARE(QDir(f.backup).entryList(QDir::Files), QStringList());
    QCOMPARE(d.EditBackup->text(), QString("/somewhere/"));
    d.close();
}

void TestFormConfig::failedBackupCopiesAreNamed()
{
    Folders f;
    // A folder with the file's name stands where the copy would go, so only config.dat fails.
    QDir().mkpath(f.backup + "config.dat"); // the copy of config.dat cannot go there
    TFormConfig d;
    openDialog(d, f);
    dlg().expectFolder(f.backup);
    dlg().expectMessage(MsgKind::Error, "Die Sicherung ist unvollständig. Diese Dateien konnten nicht kopiert "
                                        "werden:\nconfig.dat");
    d.BitBtn1Click();
    // The other files are still copied, and the error names only config.dat.
    QCOMPARE(testing::readBytes(f.backup + "clients.csv"), testing::readBytes(f.data + "clients.csv"));
    QCOMPARE(d.EditBackup->text(), f.backup); // still set, as after any backup
    d.close();
}

void TestFormConfig::dataPathWithoutSeparator()
{
    Folders f;
    TFormConfig d;
    openDialog(d, f);
    // The path has blanks around it and no final '/'. The backup must still find config.dat, so
    // the field is trimmed and joined with a separator.
    d.EditPfad->setText(" " + f.dir.path() + "/data "); // no final '/', blanks around
    dlg().expectFolder(f.backup);
    d.BitBtn1Click();
    QCOMPARE(testing::readBytes(f.backup + "config.dat"), QByteArray("A1 Widget\r\nB2 Gadget\r\n"));

    testing::writeBytes(f.data + "config.dat", "changed\r\n");
    // The backup path is also given without its final '/'. The restore must still find the files.
    d.EditBackup->setText(f.dir.path() + "/backup");
    dlg().expectMessageContaining(MsgKind::Confirmation, "Daten wiederherstellen?", MsgResult::Yes);
    dlg().expectMessageContaining(MsgKind::Information, "Daten wiederhergestellt.");
    d.BitBtn3Click();
    QCOMPARE(testing::readBytes(f.data + "config.dat"), QByteArray("A1 Widget\r\nB2 Gadget\r\n"));
    QVERIFY(d.RestoreDone);
    d.close();
}

void TestFormConfig::saveAndQuit_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QByteArray>("catalogue");
    // Saving writes the memo's lines with CR LF. A memo of blanks keeps the file as it was. Quit
    // leaves the file alone.
    QTest::newRow("save") << "A1 Widget\nC3 New" << true << QByteArray("A1 Widget\r\nC3 New\r\n");
    QTest::newRow("save empty keeps") << "  \n" << true << QByteArray("A1 Widget\r\nB2 Gadget\r\n");
    QTest::newRow("quit discards") << "C3 New" << false << QByteArray("A1 Widget\r\nB2 Gadget\r\n");
}

void TestFormConfig::saveAndQuit()
{
    QFETCH(QString, memo);
    QFETCH(bool, save);
    QFETCH(QByteArray, catalogue);
    Folders f;
    TFormConfig d;
    openDialog(d, f);
    d.CheckBox1->setChecked(true);
    d.MemoArtikel->setPlainText(memo);
    d.EditBackup->setText("/media/stick/");
    // Save and Quit both hide the dialog with an Accepted result. The option and backup.inf come
    // out the same either way.
    save ? d.BitBtn6Click() : d.BitBtn2Click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(testing::readBytes(f.data + "config.dat"), catalogue);
    QVERIFY(d.CheckBox1->isChecked()); // for the opener, however the dialog closed
    QCOMPARE(testing::readBytes(f.data + "backup.inf"), QByteArray("/media/stick/\r\n"));
}

void TestFormConfig::restore_data()
{
    // The placeholders stand for the real folders and are filled in by expand() before use, in the
    // fields and in the expected message.
    QTest::addColumn<QString>("backupField"); // "<backup>" for the backup folder
    QTest::addColumn<QString>("dataField");   // "<data>" for the data folder
    QTest::addColumn<bool>("blockCustomerFile");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("restored");
    QTest::newRow("all copied") << "<backup>" << "<data>" << false << int(MsgKind::Information)
                                << "Daten wiederhergestellt." << true;
    // A folder named clients.csv in the data folder makes that copy fail. The others are copied
    // and the restore still counts as done.
    QTest::newRow("one copy fails: named") << "<backup>" << "<data>" << true << int(MsgKind::Error)
                                           << "Fehler bei der Wiederherstellung!\nDiese Dateien konnten nicht "
                                              "kopiert werden:\nclients.csv" << true;
    QTest::newRow("data folder missing") << "<backup>" << "<data>gone" << false << int(MsgKind::Error)
                                         << "Der Datenordner ist nicht vorhanden. Es wurden keine Daten "
                                            "wiederhergestellt:\n<data>gone/" << false;
    QTest::newRow("no data files in the backup") << "<backup>empty" << "<data>" << false << int(MsgKind::Warning)
                                                 << "Im Sicherungsordner sind keine Daten (Dateien mit der Endung "
                                                    ".csv oder .dat). Es wurden keine Daten wiederhergestellt:\n"
                                                    "<backup>empty/" << false;
    QTest::newRow("blank backup path") << " " << "<data>" << false << int(MsgKind::Warning)
                                       << "Es ist kein Sicherungspfad angegeben. Es wurden keine Daten "
                                          "wiederhergestellt." << false;
    QTest::newRow("blank data path") << "<backup>" << "" << false << int(MsgKind::Warning)
                                     << "Es ist kein Datenpfad angegeben. Es wurden keine Daten "
                                        "wiederhergestellt." << false;
    QTest::newRow("backup folder missing") << "<backup>gone" << "<data>" << false << int(MsgKind::Error)
                                           << "Der Sicherungsordner ist nicht vorhanden. Es wurden keine Daten "
                                              "wiederhergestellt:\n<backup>gone/" << false;
}

void TestFormConfig::restore()
{
    QFETCH(QString, backupField);
    QFETCH(QString, dataField);
    QFETCH(bool, blockCustomerFile);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(bool, restored);
    Folders f;
    // The backup holds .dat and .csv files to restore. It also holds .acc, .inf and an upper-case
    // .CSV, which the check at the end shows are not copied.
    testing::writeBytes(f.backup + "config.dat", "from the backup\r\n");
    testing::writeBytes(f.backup + "tmp.acc", "from the backup\r\n");
    testing::writeBytes(f.backup + "backup.inf", "from the backup\r\n");
    testing::writeBytes(f.backup + "NOTES.CSV", "from the backup\r\n");
    testing::writeBytes(f.backup + "clients.csv", "from the backup\r\n");
    // The restore goes into a fresh, empty data2 folder, not f.data.
    const QString data = f.dir.path() + "/data2/";
    QDir().mkpath(data);
    testing::writeBytes(f.backup + "empty/notes.txt", "not data\r\n");
    // The folder occupies the name clients.csv, so copying that file must fail.
    if (blockCustomerFile)
        QDir().mkpath(data + "clients.csv");
    auto expand = [&](QString text) {
        return text.replace("<backup>", f.backup).replace("<data>", data);
    };

    TFormConfig d;
    openDialog(d, f);
    d.EditBackup->setText(expand(backupField));
    d.EditPfad->setText(expand(dataField));
    // The confirmation comes only where the restore goes ahead. A missing or blank path is
    // reported without asking.
    if (restored)
        dlg().expectMessageContaining(MsgKind::Confirmation, "Daten wiederherstellen?", MsgResult::Yes);
    dlg().expectMessage(MsgKind(kind), expand(message)).caption = "Einstellungen";
    d.BitBtn3Click();
    QCOMPARE(d.RestoreDone, restored);
    // config.dat appears in data2 only when the restore went ahead, with the backup's bytes.
    QCOMPARE(QFileInfo::exists(data + "config.dat"), restored);
    if (restored)
        QCOMPARE(testing::readBytes(data + "config.dat"), QByteArray("from the backup\r\n"));
    // None of these is restored, whatever the outcome.
    for (const QString name : {"tmp.acc", "backup.inf", "NOTES.CSV"})
        QVERIFY2(!QFileInfo::exists(data + name), qPrintable(name));
    d.close();
}

void TestFormConfig::restoreWaitsForTheOpener()
{
    Folders f;
    testing::writeBytes(f.backup + "clients.csv", "from the backup\r\n");
    TFormConfig d;
    int asked = 0;
    bool allow = false;
    // BeforeRestore is called on each restore after the confirmation. It counts its calls and
    // returns whatever allow is set to.
    d.BeforeRestore = [&] {
        ++asked;
        return allow;
    };
    openDialog(d, f);
    d.EditBackup->setText(f.backup);
    dlg().expectMessageContaining(MsgKind::Confirmation, "Daten wiederherstellen?", MsgResult::Yes);
    // The opener refuses: no file changes, the restore is not marked done, and no folder of
    // replaced files is made.
    d.BitBtn3Click(); // the opener says no: nothing happens
    QCOMPARE(asked, 1);
    QCOMPARE(testing::readBytes(f.data + "clients.csv"), QByteArray("header\r\n1;a\r\n"));
    QVERIFY(!d.RestoreDone);
    QCOMPARE(keptFolder(f.data), QString());
    allow = true;
    dlg().expectMessageContaining(MsgKind::Confirmation, "Daten wiederherstellen?", MsgResult::Yes);
    dlg().expectMessageContaining(MsgKind::Information, "Daten wiederhergestellt.");
    d.BitBtn3Click();
    QCOMPARE(asked, 2);
    QCOMPARE(testing::readBytes(f.data + "clients.csv"), QByteArray("from the backup\r\n"));
    d.close();
}

void TestFormConfig::restoreAsksAndKeepsWhatItReplaces_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("yes");
    QTest::newRow("German, Yes") << 0 << true;
    QTest::newRow("German, No") << 0 << false;
    QTest::newRow("English, Yes") << 1 << true;
}

void TestFormConfig::restoreAsksAndKeepsWhatItReplaces()
{
    // Every customer entered since the backup would be gone: the restore
    // asks, naming the backup and both customer files' dates, and keeps the
    // files it replaces; the products list then shows the restored catalogue.
    QFETCH(int, language);
    // The backup's clients.csv is made a day older than the live one, so the question must show
    // two different dates in the dialog's language.
    QFETCH(bool, yes);
    Folders f;
    testing::writeBytes(f.backup + "clients.csv", "header\r\n");
    testing::writeBytes(f.backup + "config.dat", "Z9 Restored\r\n");
    age(f.backup + "clients.csv", -86400);
    TFormConfig d;
    openDialog(d, f, language);
    d.EditBackup->setText(f.backup);
    const QLocale locale = platform::datefmt::localeForLanguage(language);
    const QString backupDate = platform::datefmt::formatDateTime(QFileInfo(f.backup + "clients.csv").lastModified(), locale);
    const QString liveDate = platform::datefmt::formatDateTime(QFileInfo(f.data + "clients.csv").lastModified(), locale);
    // The question is matched by the backup path in its text. Its caption follows the language,
    // and its buttons are Yes and No.
    auto& question = dlg().expectMessageContaining(MsgKind::Confirmation, f.backup, yes ? MsgResult::Yes : MsgResult::No);
    question.caption = language == 0 ? "Einstellungen" : "Configuration";
    question.buttons = platform::MsgButtons::YesNo;
    if (yes)
        dlg().expectMessageContaining(MsgKind::Information, language == 0 ? "Die ersetzten Dateien liegen in:\n"
                                                                          : "The replaced files are kept in:\n");
    d.BitBtn3Click();
    const QString asked = dlg().asked().first().text;
    // The first message asked is the question. It must name the modification times of both
    // customer files, formatted with the language's locale.
    QVERIFY2(asked.contains(backupDate) && asked.contains(liveDate), qPrintable(asked));
    QVERIFY(backupDate != liveDate);
    if (!yes) {
        // After No, the live clients.csv is unchanged and no folder of replaced files exists.
        QCOMPARE(testing::readBytes(f.data + "clients.csv"), QByteArray("header\r\n1;a\r\n"));
        QCOMPARE(keptFolder(f.data), QString());
        QVERIFY(!d.RestoreDone);
        d.close();
        return;
    }
    QVERIFY(d.RestoreDone);
    QCOMPARE(testing::readBytes(f.data + "clients.csv"), QByteArray("header\r\n"));
    const QString kept = keptFolder(f.data);
    QVERIFY(!kept.isEmpty());
    // The final message ends with the kept folder. The folder holds the replaced clients.csv and
    // config.dat as they were.
    QVERIFY(dlg().asked().last().text.endsWith(kept));
    QCOMPARE(testing::readBytes(kept + "clients.csv"), QByteArray("header\r\n1;a\r\n"));
    QCOMPARE(testing::readBytes(kept + "config.dat"), QByteArray("A1 Widget\r\nB2 Gadget\r\n"));
    // Saving the settings now writes the restored catalogue, not the old one.
    QCOMPARE(d.MemoArtikel->toPlainText(), QString("Z9 Restored"));
    // The memo was reloaded from the restored config.dat, so saving writes that catalogue.
    d.BitBtn6Click();
    QCOMPARE(testing::readBytes(f.data + "config.dat"), QByteArray("Z9 Restored\r\n"));
}

void TestFormConfig::backupOverANewerCustomerFileAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestFormConfig::backupOverANewerCustomerFileAsks()
{
    QFETCH(bool, yes);
    Folders f;
    // The backup's clients.csv is newer than the live file, which was aged an hour, so the backup
    // has to ask first.
    testing::writeBytes(f.backup + "clients.csv", "newer work\r\n");
    age(f.data + "clients.csv", -3600);
    TFormConfig d;
    openDialog(d, f);
    dlg().expectFolder(f.backup);
    dlg().expectMessageContaining(MsgKind::Confirmation, "neuere Kundendatei", yes ? MsgResult::Yes : MsgResult::No);
    if (yes)
        dlg().expectMessageContaining(MsgKind::Information, "Die ersetzten Dateien liegen in:\n" + f.backup);
    d.BitBtn1Click();
    if (!yes) {
        // After No, the newer file stays and the backup field is not set.
        QCOMPARE(testing::readBytes(f.backup + "clients.csv"), QByteArray("newer work\r\n"));
        QCOMPARE(d.EditBackup->text(), QString());
        d.close();
        return;
    }
    QCOMPARE(testing::readBytes(f.backup + "clients.csv"), testing::readBytes(f.data + "clients.csv"));
    // After Yes, the newer file is kept in a "replaced-*" folder inside the backup folder, and the
    // live file is copied over it.
    QCOMPARE(testing::readBytes(keptFolder(f.backup) + "clients.csv"), QByteArray("newer work\r\n"));
    QCOMPARE(d.EditBackup->text(), f.backup);
    d.close();
}

void TestFormConfig::backupOfNothingSaysSo()
{
    // A data path that does not exist copies nothing: no success, and the
    // backup path is not taken over.
    Folders f;
    TFormConfig d;
    openDialog(d, f);
    d.EditPfad->setText(f.dir.path() + "/nothing");
    dlg().expectFolder(f.backup);
    // The warning ends with the data path, given a final '/'.
    dlg().expectMessageContaining(MsgKind::Warning, "Es wurde nichts gesichert:\n" + f.dir.path() + "/nothing/");
    d.BitBtn1Click();
    // The backup folder stays empty and the field is not set.
    QCOMPARE(d.EditBackup->text(), QString());
    QCOMPARE(QDir(f.backup).entryList(QDir::Files), QStringList());
    d.close();
    // With the field empty, closing leaves no backup.inf in f.data.
    QVERIFY(!QFileInfo::exists(f.data + "backup.inf"));
}

void TestFormConfig::catalogueKeepsTheFilesText()
{
    // A non-breaking space and a carriage return inside a line survive
    // showing and saving; an edited line is saved as edited.
    Folders f;
    const QByteArray catalogue = "A1\xA0Widget\r\nB2 Gad\rget\r\n"; // Windows-1252
    testing::writeBytes(f.data + "config.dat", catalogue);
    TFormConfig d;
    openDialog(d, f);
    // Saving an unchanged list must give back the file byte for byte. Windows-1252 is decoded and
    // encoded again, and the lone CR stays.
    d.BitBtn6Click();
    QCOMPARE(testing::readBytes(f.data + "config.dat"), catalogue);
    openDialog(d, f);
    QTextCursor end(d.MemoArtikel->document());
    end.movePosition(QTextCursor::End);
    // The line is added through the document so the memo's text is edited, not replaced.
    end.insertText("\nC3 New");
    d.BitBtn6Click();
    // The new line is appended with CR LF after the unchanged bytes.
    QCOMPARE(testing::readBytes(f.data + "config.dat"), catalogue + "C3 New\r\n");
}

void TestFormConfig::openFolderButtons()
{
    Folders f;
    testing::RecordedDesktop desktop;
    TFormConfig d;
    openDialog(d, f, 1);
    d.EditBackup->setText(" " + f.backup + " ");
    // BitBtn4 opens the data folder and BitBtn5 the backup folder. The backup path is trimmed of
    // its blanks first.
    d.BitBtn4Click();
    d.BitBtn5Click();
    QCOMPARE(desktop.opened, (QList<QUrl>{QUrl::fromLocalFile(f.data), QUrl::fromLocalFile(f.backup)}));

    d.EditBackup->setText("   ");
    // A blank backup field opens nothing and shows no message.
    d.BitBtn5Click(); // blank: nothing
    d.EditBackup->setText(f.dir.path() + "/gone");
    dlg().expectMessage(MsgKind::Error, "The folder does not exist:\n" + f.dir.path() + "/gone").caption =
        "Show folder";
    // A folder that does not exist is reported and never passed to the desktop.
    d.BitBtn5Click();
    desktop.openSucceeds = false;
    dlg().expectMessage(MsgKind::Error, "The folder could not be shown:\n" + f.data);
    // The desktop call fails and an error names the data folder. The attempt is still recorded, so
    // three opens are counted in all.
    d.BitBtn4Click();
    QCOMPARE(desktop.opened.size(), 3);
    d.close();
}

void TestFormConfig::f1OpensHelp()
{
    Folders f;
    testing::RecordedHelp help;
    TFormConfig d;
    for (const int language : {0, 1}) {
        openDialog(d, f, language);
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // F1 goes to the memo, a child control, so the request has to travel up to the dialog.
        QTest::keyClick(d.MemoArtikel, Qt::Key_F1);
        d.close();
    }
    const int settings = platform::helpcontext::Settings;
    // Each press asks for the Settings help context, together with the dialog's language at that
    // moment.
    QCOMPARE(help.requests, (QList<std::pair<int, int>>{{settings, 0}, {settings, 1}}));
}

KTX_GUI_TEST_MAIN(TestFormConfig)
} // namespace tst_form_config

#include "tst_form_config.moc"
