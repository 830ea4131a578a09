#pragma once
// A customer window on folders of its own, for window tests: the per-user and
// all-users folders point into a fresh temporary folder, and the window is
// started the way the program starts it.
#include "customers/gui/kunde.h"
#include "scripted_dialogs.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace testing {

class KundeFolders {
public:
    KundeFolders();  // points the program's folders here
    ~KundeFolders(); // and back to the isolated home

    QString root() const { return m_dir.path(); }
    QString userDir() const { return m_dir.path() + QStringLiteral("/user/"); }
    QString commonDir() const { return m_dir.path() + QStringLiteral("/common/"); }
    QString dataDir() const { return userDir() + QStringLiteral("ktxcstdat/"); }
    QString mailDataDir() const { return commonDir() + QStringLiteral("amdata/"); }
    QString customerFile() const { return dataDir() + QStringLiteral("clients.csv"); }
    QString lockFile() const { return dataDir() + QStringLiteral("tmp.acc"); }
    QString settingsFile() const { return mailDataDir() + QStringLiteral("duvoruza.ini"); }

    // clients.csv: the header line and these records (Windows-1252), CR LF.
    void writeCustomers(const QStringList& records) const;
    void writeData(const QString& name, const QByteArray& bytes) const;
    QByteArray readData(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Base of the window tests: fresh folders and scripted dialogs for every test
// function; the system language is German.
class KundeWindowTest : public QObject {
    Q_OBJECT

protected:
    KundeFolders& f() { return *m_folders; }
    ScriptedDialogs& dlg() { return *m_dialogs; }
    static void useGermanSystem();
    void setUpTest();
    void tearDownTest(); // fails the test when expected questions never came

private:
    std::unique_ptr<KundeFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// A window whose start-up has run (the dialogs it asks must be expected first).
std::unique_ptr<customers::TFormKunde> startKunde();

// Types into a field as the operator does (sets its modified flag).
void typeInto(QWidget* field, const QString& text);
// Replaces a field's text by typing.
void retype(QWidget* field, const QString& text);

// Runs `open`, which shows `window` modally, and `inside` while it is shown
// and active; closes the window afterwards unless `inside` did. Fails the
// test when the window was not shown.
void whileShownModally(QWidget* window, const std::function<void()>& open, const std::function<void()>& inside);

} // namespace testing
