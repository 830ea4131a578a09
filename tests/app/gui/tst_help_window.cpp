// The help viewer: a context opens its page in the window, in the language
// asked for; back, forward and the contents page work; a link to the web
// goes to the desktop; a missing page is reported.
#include "platform/app_folders.h"
#include "app/gui/help_window.h"
#include "gui/gui_test_main.h"
#include "gui/screenshots.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QDialog>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

namespace tst_help_window {

using platform::MsgKind;

// Drives the help viewer directly through showHelp and checks the window it creates: the page
// shown, the title, the navigation actions, modality, and the error box for a missing page.
class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    // missingPageIsReported points the help folder at a temporary folder that is removed when that
    // test ends. Unsetting the variable after every test keeps later tests from looking for pages
    // there.
    void cleanup() { qunsetenv("KTXCLIENT_HELP_DIR"); }

    void contextOpensItsPage_data()
    {
        namespace hc = platform::helpcontext;
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        // Each row pairs a context and a language with the page path relative to the help folder
        // and the window title expected. German titles begin with "Hilfe –" and English ones with
        // "Help –".
        QTest::newRow("main, German") << hc::Main << 0 << "de/main-window.html" << "Hilfe – Das Hauptfenster";
        QTest::newRow("main, English") << hc::Main << 1 << "en/main-window.html" << "Help – The main window";
        QTest::newRow("list") << hc::CustomerList << 0 << "de/customer-list.html" << "Hilfe – Die Kundenliste";
        QTest::newRow("mail") << hc::MailWindow << 1 << "en/mail-window.html" << "Help – The mail window";
        QTest::newRow("recipients") << hc::RecipientList << 0 << "de/recipient-editor.html"
                                    << "Hilfe – Der Empfängerlisten-Editor";
        QTest::newRow("import") << hc::CsvImport << 1 << "en/csv-import.html" << "Help – Importing a CSV text";
    }
    void contextOpensItsPage()
    {
        QFETCH(int, context);
        QFETCH(int, language);
        QFETCH(QString, page);
        QFETCH(QString, title);
        testing::ScriptedDialogs dialogs; // no box expected
        app::HelpViewer viewer;
        viewer.showHelp(context, language);
        // The viewer creates its window on demand, so window() is only checked once showHelp has
        // run.
        app::HelpWindow* w = viewer.window();
        QVERIFY(w && w->isVisible());
        // Only the end of the local file path is compared, so the test works wherever the help is
        // installed.
        QVERIFY(w->Browser->source().toLocalFile().endsWith(page));
        QCOMPARE(w->windowTitle(), title);
        // Over 300 characters of plain text shows that a real page was loaded, not an empty
        // document.
        QVERIFY(w->Browser->toPlainText().size() > 300);
        QCOMPARE(w->Back->text(), language == 0 ? QString("Zurück") : QString("Back"));
        // The screenshot name comes from the data tag, with ", " and spaces turned into '-':
        // "main, German" becomes "help-main-German".
        testing::saveShot(w, "help-" + QString(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-'));
    }

    void backForwardHomeAndLinks()
    {
        testing::ScriptedDialogs dialogs;
        testing::RecordedDesktop desktop;
        app::HelpViewer viewer;
        viewer.showHelp(platform::helpcontext::Main, 1);
        app::HelpWindow* w = viewer.window();
        // A freshly opened page has no history, so Back starts disabled.
        QVERIFY(!w->Back->isEnabled());

        // Emitting the signal stands for a click on a relative link. It resolves against the
        // current page's folder, so "settings.html" opened from en/main-window.html leads to
        // en/settings.html.
        emit w->Browser->anchorClicked(QUrl("settings.html"));
        QVERIFY(w->Browser->source().toLocalFile().endsWith("en/settings.html"));
        QVERIFY(w->Back->isEnabled());
        // The history is now main-window, settings, index. Back returns to settings, which enables
        // Forward, and Forward leads to index again.
        w->Home->trigger();
        QVERIFY(w->Browser->source().toLocalFile().endsWith("en/index.html"));
        w->Back->trigger();
        QVERIFY(w->Browser->source().toLocalFile().endsWith("en/settings.html"));
        QVERIFY(w->Forward->isEnabled());
        w->Forward->trigger();
        QVERIFY(w->Browser->source().toLocalFile().endsWith("en/index.html"));

        // The web and mail go to the desktop, and so does "open in browser".
        emit w->Browser->anchorClicked(QUrl("https://www.example.org/"));
        w->OpenInBrowser->trigger();
        // Two desktop opens are expected, in order: the web link, then the current local page from
        // "open in browser". The web link must not have replaced the page in the browser.
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0], QUrl("https://www.example.org/"));
        QVERIFY(desktop.opened[1].toLocalFile().endsWith("en/index.html"));

        // Another language starts afresh.
        viewer.showHelp(platform::helpcontext::MailWindow, 0);
        QVERIFY(w->Browser->source().toLocalFile().endsWith("de/mail-window.html"));
        // Opening a page in another language clears the history and switches the labels; the
        // contents action reads "Inhalt" in German.
        QVERIFY(!w->Back->isEnabled());
        QCOMPARE(w->Home->text(), QString("Inhalt"));
    }

    void escapeCloses_data()
    {
        // When true, the help is opened from inside the event loop of a modal dialog instead of
        // with no dialog open.
        QTest::addColumn<bool>("aboveModal"); // opened from a modal window
        QTest::newRow("from the main window") << false;
        QTest::newRow("above a modal window") << true;
    }
    void escapeCloses()
    {
        QFETCH(bool, aboveModal);
        testing::ScriptedDialogs dialogs;
        app::HelpViewer viewer;
        QDialog dialog;
        bool closed = false;
        // Shared by both rows. It presses Esc in the help browser, records whether the window
        // closed, and checks that the dialog below is still shown only when it was opened at all.
        auto pressEscape = [&] {
            app::HelpWindow* w = viewer.window();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w->Browser, Qt::Key_Escape);
            closed = !w->isVisible();
            // Esc went to the help window, not to the window below it.
            QCOMPARE(dialog.isVisible(), aboveModal);
            // In the modal row this ends dialog.exec(). In the other row the dialog was never
            // shown, so rejecting it changes nothing.
            dialog.reject();
        };
        if (aboveModal) {
            // A zero-delay timer fires only after exec() has started the dialog's loop, so the
            // help opens while the dialog is modal.
            QTimer::singleShot(0, &dialog, [&] {
                viewer.showHelp(platform::helpcontext::Main, 0);
                pressEscape();
            });
            dialog.exec();
        } else {
            viewer.showHelp(platform::helpcontext::Main, 1);
            pressEscape();
        }
        QVERIFY(closed);
    }

    void usableAboveAModalWindow()
    {
        testing::ScriptedDialogs dialogs;
        app::HelpViewer viewer;
        QDialog dialog;
        bool modal = false;
        // A zero-delay timer runs inside the modal dialog's loop. The help window is closed and
        // the dialog rejected there, so exec() returns.
        QTimer::singleShot(0, &dialog, [&] {
            viewer.showHelp(platform::helpcontext::Main, 0);
            // Counts as modal only if the window is visible and application modal, so that it can
            // take input above the blocking dialog.
            modal = viewer.window()->isVisible()
                    && viewer.window()->windowModality() == Qt::ApplicationModal;
            viewer.window()->close();
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(modal);
        // Now no modal window is open, so the same viewer must drop back to non-modal.
        viewer.showHelp(platform::helpcontext::Main, 0); // from a window that is not modal
        QCOMPARE(viewer.window()->windowModality(), Qt::NonModal);
        // Closing the main window ends the program even while help is open.
        QVERIFY(!viewer.window()->testAttribute(Qt::WA_QuitOnClose));
    }

    void missingPageIsReported_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << 0 << "Die Hilfe ist nicht installiert. Diese Hilfeseite wurde nicht gefunden:\n";
        QTest::newRow("English") << 1 << "The help is not installed. This help page was not found:\n";
    }
    void missingPageIsReported()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        QTemporaryDir empty; // holds only the other pages
        // Only a German index page is written, so the folder exists as a help folder but has no
        // csv-import page in either language.
        testing::writeBytes(empty.path() + "/de/index.html", "<title>x</title>");
        qputenv("KTXCLIENT_HELP_DIR", empty.path().toUtf8());
        // The environment variable and the application folder override both point at the temporary
        // folder.
        platform::folders::overrideApplicationFolder(empty.path());
        testing::ScriptedDialogs dialogs;
        // The expected message ends with the full path that was looked for; language 1, for
        // example, gives the temporary folder followed by "/en/csv-import.html".
        const QString page = empty.path() + (language == 0 ? "/de/" : "/en/") + "csv-import.html";
        dialogs.expectMessage(MsgKind::Error, text + page);
        app::HelpViewer viewer;
        viewer.showHelp(platform::helpcontext::CsvImport, language);
        // When the page is missing, an error is shown and no help window is created.
        QVERIFY(!viewer.window());
        // An empty path resets the override, so later tests use the normal application folder
        // again.
        platform::folders::overrideApplicationFolder(QString());
    }
};

KTX_GUI_TEST_MAIN(TestHelpWindow)
} // namespace tst_help_window

#include "tst_help_window.moc"
