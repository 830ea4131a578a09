// The mail window's message editor: open, save, copy and drop message texts,
// and message files that are no text.
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/status_panel.h"

#include "gui/gui_test_main.h"
#include "gui/mail_window_fixtures.h"
#include "scripted_dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace tst_new_mail_editor {

using platform::MsgKind;
using testing::ScriptedDialogs;

// Each test gets a fresh form and scripted dialogs, while m_dir lives as long as the test object,
// so files from earlier tests stay and the same names are overwritten.
class TestNewMailEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openLoadsAFileFromTheMailListFolder();
    void openRefusesWhatIsNoText_data();
    void openRefusesWhatIsNoText();
    void dropOfThreeFilesLoadsTheFirst();
    void droppedFolderIsRefused();
    void saveOffersTheLoadedFileAndKeepsItsEncoding();
    void saveOfNewTextWritesWindowsTextWithCrLf();
    void saveOfEmptyFieldAsksNothing();
    void copy_data();
    void copy();
    void emptyFieldsClearsTheMailFields();

private:
    // Writes the bytes under m_dir and returns the path.
    QString file(const QString& name, const QByteArray& bytes);
    // Sends a drag-enter and then a drop of the given paths at a fixed point; both events must be
    // accepted, even for drops the window then refuses or that hold no file.
    void drop(const QStringList& paths);

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<mailing::TFormNewMail> m_form;
    QTemporaryDir m_dir;
};

void TestNewMailEditor::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<mailing::TFormNewMail>();
    // Mail settings are stored before the window is shown.
    testing::storeMailSettings();
    m_form->show();
}

void TestNewMailEditor::cleanup()
{
    // The form is closed and freed before the scripted dialogs it may still use.
    m_form->close();
    m_form.reset();
    m_dialogs.reset();
}

QString TestNewMailEditor::file(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    testing::writeBytes(path, bytes);
    return path;
}

void TestNewMailEditor::drop(const QStringList& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPoint at(400, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &event);
    QVERIFY(event.isAccepted());
}

void TestNewMailEditor::openLoadsAFileFromTheMailListFolder()
{
    const QString path = file(QStringLiteral("letter.txt"), "Dear $Name,\r\n\r\nregards\r\n");
    m_dialogs->expectOpenFile(path);
    m_form->ToolButton19Click();
    m_dialogs->verify();

    const testing::Asked& asked = m_dialogs->asked().first();
    // The open dialog starts in the amdata/ folder under the user dir and offers every file.
    QCOMPARE(asked.initial, testing::isolatedHome().userDir() + QStringLiteral("amdata/"));
    QCOMPARE(asked.filter, QStringLiteral("Alle|*.*"));
    // CR LF becomes LF and the trailing line break is dropped: "Dear $Name,\r\n\r\nregards\r\n"
    // loads as "Dear $Name,\n\nregards".
    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("Dear $Name,\n\nregards"));
    QCOMPARE(m_form->CurrentMessageFile, path);
}

void TestNewMailEditor::openRefusesWhatIsNoText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A row with a text is loaded as that text; for the others an error box naming the path is
    // expected.
    QTest::addColumn<QString>("loaded"); // null: refused with an error box

    QByteArray utf16WithMark("\xff\xfe", 2);
    // Each character is written as two bytes, low byte first, after the two-byte mark.
    for (QChar c : QStringLiteral("Grüße\r\n"))
        utf16WithMark.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    // The same bytes without the mark must be refused.
    const QByteArray utf16WithoutMark = utf16WithMark.mid(2);
    // The explicit length keeps the embedded zero bytes.
    QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // One byte over 10 MB, just past the size limit.
    QByteArray huge(10 * 1024 * 1024 + 1, 'a');

    QTest::newRow("utf-16 with mark") << utf16WithMark << QStringLiteral("Grüße");
    // Single bytes for ü and ß must be read as Windows text.
    QTest::newRow("windows-1252") << QByteArray("Gr\xfc\xdf" "e") << QStringLiteral("Grüße");
    QTest::newRow("utf-16 without mark") << utf16WithoutMark << QString();
    QTest::newRow("binary") << binary << QString();
    QTest::newRow("over 10 MB") << huge << QString();
}

void TestNewMailEditor::openRefusesWhatIsNoText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, loaded);
    // Text that a refused file must leave untouched.
    m_form->Memo2->setPlainText(QStringLiteral("kept"));
    const QString path = file(QStringLiteral("message.dat"), bytes);

    m_dialogs->expectOpenFile(path);
    // The error box is expected only for rows that are refused.
    if (loaded.isNull())
        m_dialogs->expectMessageContaining(MsgKind::Error, path);
    m_form->ToolButton19Click();
    m_dialogs->verify();

    if (loaded.isNull()) {
        QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("kept"));
        QVERIFY(m_form->CurrentMessageFile.isEmpty());
    } else {
        QCOMPARE(m_form->Memo2->toPlainText(), loaded);
        QCOMPARE(m_form->CurrentMessageFile, path);
    }
    // The window goes on working.
    m_dialogs->expectOpenFile(file(QStringLiteral("ok.txt"), "fine"));
    m_form->ToolButton19Click();
    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("fine"));
}

void TestNewMailEditor::dropOfThreeFilesLoadsTheFirst()
{
    const QString first = file(QStringLiteral("one.txt"), "first text");
    const QString second = file(QStringLiteral("two.txt"), "second text");
    // Only the first dropped path is loaded; the later ones, even an .htm file, are ignored.
    const QString third = file(QStringLiteral("three.htm"), "<p>third</p>");
    // Existing text is replaced by the dropped file.
    m_form->Memo2->setPlainText(QStringLiteral("replaced"));

    drop({first, second, third});

    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("first text"));
    QCOMPARE(m_form->CurrentMessageFile, first);
}

void TestNewMailEditor::droppedFolderIsRefused()
{
    m_form->Memo2->setPlainText(QStringLiteral("kept"));
    // The folder comes first, so the whole drop is refused and the later text file is not loaded
    // either; the status panel explains instead of a box.
    drop({m_dir.path(), file(QStringLiteral("later.txt"), "later")});

    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("kept"));
    QVERIFY(m_form->CurrentMessageFile.isEmpty());
    QCOMPARE(m_form->PanelMessage->text(),
             QStringLiteral("Ein Ordner kann nicht geladen werden. Bitte eine Textdatei ablegen."));

    // A drop without any local file is finished quietly.
    drop({});
    QCOMPARE(m_form->Memo2->toPlainText(), QStringLiteral("kept"));
}

// A file loaded by dropping counts like an opened one when it is saved.
void TestNewMailEditor::saveOffersTheLoadedFileAndKeepsItsEncoding()
{
    const QString path = file(QStringLiteral("utf8.txt"), "\xef\xbb\xbfline one\r\nline two\r\n");
    drop({path});
    // Č is not a Windows-1252 character, so only the file's own UTF-8 encoding can hold it.
    m_form->Memo2->setPlainText(QStringLiteral("Grüße\nČeská"));

    m_dialogs->expectSaveFile(path);
    m_form->ToolButton12Click();
    m_dialogs->verify();

    const testing::Asked& asked = m_dialogs->asked().first();
    // The save dialog starts in the loaded file's folder with its name filled in.
    QCOMPARE(asked.initial, m_dir.path());
    QCOMPARE(asked.fileName, QStringLiteral("utf8.txt"));
    // The mark is written again, the text as UTF-8, and every line, the last too, ends in CR LF.
    QCOMPARE(testing::readBytes(path), QByteArray("\xef\xbb\xbfGr\xc3\xbc\xc3\x9f" "e\r\n\xc4\x8c" "esk\xc3\xa1\r\n"));
}

// Text not loaded from a file is written as Windows text with CR LF after each line, and the saved
// path becomes the current message file.
void TestNewMailEditor::saveOfNewTextWritesWindowsTextWithCrLf()
{
    m_form->Memo2->setPlainText(QStringLiteral("Grüße\nzweite Zeile"));
    const QString path = m_dir.filePath(QStringLiteral("new.txt"));

    m_dialogs->expectSaveFile(path);
    m_form->ToolButton12Click();
    m_dialogs->verify();

    // With no file loaded the dialog starts in the mail list folder.
    QCOMPARE(m_dialogs->asked().first().initial, m_form->mailListFolder);
    QCOMPARE(testing::readBytes(path), QByteArray("Gr\xfc\xdf" "e\r\nzweite Zeile\r\n"));
    QCOMPARE(m_form->CurrentMessageFile, path);
}

void TestNewMailEditor::saveOfEmptyFieldAsksNothing()
{
    m_form->ToolButton12Click(); // a save dialog would fail the test
    QVERIFY(m_dialogs->asked().isEmpty());
}

// Text is copied as it stands, blanks included; text of only blanks copies nothing, so the
// clipboard keeps "before".
void TestNewMailEditor::copy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("text") << QStringLiteral("  Hallo\nWelt ") << QStringLiteral("  Hallo\nWelt ");
    QTest::newRow("blanks only") << QStringLiteral("   \n\t ") << QStringLiteral("before");
}

void TestNewMailEditor::copy()
{
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_form->Memo2->setPlainText(text);
    m_form->ToolButton6Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// ToolButton14 empties the mail fields, the message, the current file and the status panel, but
// leaves the account fields.
void TestNewMailEditor::emptyFieldsClearsTheMailFields()
{
    drop({file(QStringLiteral("a.txt"), "text")});
    m_form->EditMail->setText(QStringLiteral("a@b.example"));
    m_form->EditSubject->setText(QStringLiteral("Subject"));
    m_form->EditPatch->setText(QStringLiteral("/tmp/x"));
    m_form->Edit1->setText(QStringLiteral("3"));
    m_form->EditHost->setText(QStringLiteral("smtp.example"));
    m_form->PanelMessage->setText(QStringLiteral("status"));

    m_form->ToolButton14Click();

    for (QLineEdit* e : {m_form->EditMail, m_form->EditSubject, m_form->EditPatch, m_form->Edit1})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QVERIFY(m_form->Memo2->toPlainText().isEmpty());
    QVERIFY(m_form->CurrentMessageFile.isEmpty());
    QVERIFY(m_form->PanelMessage->text().isEmpty());
    QCOMPARE(m_form->EditHost->text(), QStringLiteral("smtp.example")); // the account stays
}

KTX_GUI_TEST_MAIN(TestNewMailEditor)
} // namespace tst_new_mail_editor

#include "tst_new_mail_editor.moc"
