// F1 in each of the small windows opens the help page about that window, in
// the window's language.
#include "gui/gui_test_main.h"
#include "recorded_services.h"
#include "scripted_dialogs.h"

#include "app/help_pages.h"
#include "listing/gui/form_druck.h"
#include "mailing/gui/select_window.h"
#include "platform/help.h"
#include "recipients/gui/form_loeschen.h"
#include "settings/gui/form_config.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tst_help_keys {

namespace {

// A window of the kind, with its language field set.
using WindowMaker = std::function<std::unique_ptr<QDialog>(int language, const QString& folder)>;

} // namespace

} // namespace tst_help_keys
// The std::function type has to be registered as a metatype so that addColumn and QFETCH can carry
// it in the data rows; the macro is placed outside the namespace, at global scope.
Q_DECLARE_METATYPE(tst_help_keys::WindowMaker)
namespace tst_help_keys {

class TestHelpKeys : public QObject {
    Q_OBJECT

private slots:
    // Builds eight rows, one for each of the four windows in language 0 and again in language 1.
    // Each row holds a maker, the help context F1 must request, and the page file name expected
    // under the language's help folder.
    void f1OpensTheWindowsPage_data()
    {
        namespace hc = platform::helpcontext;
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        const WindowMaker settings = [](int language, const QString& folder) {
            auto w = std::make_unique<settings::TFormConfig>();
            w->Sprache = language;
            // The data path is given a trailing '/', and the product file lies in the same
            // temporary folder, so the window's paths point into the test's own folder.
            w->DataPfad = folder + '/';
            w->ProdFile = folder + "/config.dat";
            return std::unique_ptr<QDialog>(std::move(w));
        };
        const WindowMaker printing = [](int language, const QString& folder) {
            auto w = std::make_unique<listing::TFormDruck>();
            w->Sprache = language;
            w->DatPfad = folder + '/';
            return std::unique_ptr<QDialog>(std::move(w));
        };
        const WindowMaker builder = [](int language, const QString&) {
            auto w = std::make_unique<mailing::TFormSelect>();
            w->Sprache = language;
            return std::unique_ptr<QDialog>(std::move(w));
        };
        const WindowMaker deletion = [](int language, const QString&) {
            auto w = std::make_unique<recipients::TFormLoeschen>();
            w->Language = language;
            return std::unique_ptr<QDialog>(std::move(w));
        };
        // The data tag ends in "(de)" for 0 and "(en)" for 1. The test function gets the language
        // back from that tag, so the tag text and the language number must stay in step.
        for (const int language : {0, 1}) {
            const QString tag = language == 0 ? " (de)" : " (en)";
            QTest::newRow(qPrintable("settings" + tag)) << settings << hc::Settings << "settings.html";
            QTest::newRow(qPrintable("address printing" + tag)) << printing << hc::AddressPrinting << "printing.html";
            QTest::newRow(qPrintable("mailing list builder" + tag)) << builder << hc::MailingListBuilder
                                                                    << "mailing-list.html";
            QTest::newRow(qPrintable("row deletion" + tag)) << deletion << hc::RowDeletion << "delete-rows.html";
        }
    }
    void f1OpensTheWindowsPage()
    {
        QFETCH(WindowMaker, make);
        QFETCH(int, context);
        QFETCH(QString, page);
        // For example, "row deletion (de)" ends with "(de)" and gives 0, while "row deletion (en)"
        // gives 1.
        const int language = QString(QTest::currentDataTag()).endsWith("(de)") ? 0 : 1;
        testing::ScriptedDialogs dialogs;
        testing::RecordedHelp help;
        QTemporaryDir folder;
        // The window is declared after the temporary folder, so it is destroyed first, while the
        // folder it points into still exists.
        const std::unique_ptr<QDialog> w = make(language, folder.path());
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The key goes to the focused widget when there is one, so it takes the same route as a
        // real key press. The window itself gets the key when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_F1);
        // Exactly one help request must have been recorded, made up of the row's context and the
        // window's language.
        QCOMPARE(help.requests, (QList<std::pair<int, int>>{{context, language}}));
        // The page is there in the window's language.
        const app::HelpPage found = app::findHelpPage(context, language);
        // If no page is found, the paths listed in tried become the failure message.
        QVERIFY2(found.found(), qPrintable(found.tried));
        // For example, language 1 with the settings row needs a path ending in the English help
        // folder followed by "/settings.html".
        QVERIFY(found.path.endsWith(app::helpLanguageFolder(language) + '/' + page));
        w->close();
    }
};

KTX_GUI_TEST_MAIN(TestHelpKeys)
} // namespace tst_help_keys

#include "tst_help_keys.moc"
