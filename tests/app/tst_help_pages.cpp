// The help pages: every context has its page in both languages, the pages
// of both languages match, every link inside the help leads somewhere, and
// the pages are found in the build tree, in a folder named by the
// environment, or not at all.
#include "platform/app_folders.h"
#include "test_env.h"

#include "app/help_pages.h"
#include "platform/help.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace tst_help_pages {

using namespace app;

namespace {

// The help folder of the build tree, "<build>/share/ktxclient/help". It is cleaned so that it
// equals, character for character, the cleaned paths the tests compare against it.
QString helpRoot()
{
    return QDir::cleanPath(QStringLiteral(KTX_BINARY_DIR "/share/ktxclient/help"));
}

// Only "*.html" files directly in the language folder are listed, so help.css and subfolders are
// left out. Sorting by name lets two languages' lists be compared as whole lists.
QStringList pagesOf(const QString& language)
{
    return QDir(helpRoot() + QLatin1Char('/') + language).entryList({"*.html"}, QDir::Files, QDir::Name);
}

QString sourceRoot()
{
    // The parent of the test source folder. cleanPath folds the "/.." away, so relativeFilePath
    // gives short paths such as "src/…" in messages.
    return QDir::cleanPath(QStringLiteral(KTX_TEST_SOURCE_DIR "/.."));
}

// The program settings the sources read: every "Group/Key" text in a file
// that reads settings (common/app_config.h), with the file it is in.
QMap<QString, QString> settingsReadBySources()
{
    // Matches a quoted text of exactly two capitalised parts joined by one slash.
    // "\"Print/OffsetX\"" matches and captures Print/OffsetX without quotes; "\"print/x\"" and
    // "\"A/B/C\"" do not.
    static const QRegularExpression key(QStringLiteral("\"([A-Z][A-Za-z0-9]*/[A-Z][A-Za-z0-9]*)\""));
    QMap<QString, QString> keys;
    // Walks every .cpp and .h below src, at any depth.
    QDirIterator files(sourceRoot() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = QString::fromUtf8(testing::readBytes(path));
        // Only the settings implementation itself and files that include its header are scanned.
        // Quoted "Group/Key" texts in any other file are not taken as settings.
        if (!path.endsWith("common/app_config.cpp") && !text.contains("common/app_config.h"))
            continue;
        // The QMap keeps each key once. When several files read it, insert replaces the value, so
        // the file named is the last one the iterator visits.
        for (const QRegularExpressionMatch& m : key.globalMatch(text))
            keys.insert(m.captured(1), QDir(sourceRoot()).relativeFilePath(path));
    }
    return keys;
}

// The settings a help page lists: the "Key=" lines of the INI example below
// its heading with id "settings", each under its "[Group]".
QStringList settingsListedIn(const QString& page)
{
    const QString html = QString::fromUtf8(testing::readBytes(page));
    // The <pre> and </pre> searches run on from the heading's position. All three positions are
    // checked only afterwards, so a page without the heading, the block or its end gives an empty
    // list.
    const qsizetype heading = html.indexOf("id=\"settings\"");
    const qsizetype start = html.indexOf("<pre>", heading);
    const qsizetype end = html.indexOf("</pre>", start);
    if (heading < 0 || start < 0 || end < 0)
        return {};
    QStringList keys;
    QString group;
    // start + 5 skips the five characters of "<pre>", and the length stops just before "</pre>".
    for (const QString& line : html.mid(start + 5, end - start - 5).split('\n')) {
        static const QRegularExpression groupLine(QStringLiteral("^\\[([A-Za-z0-9]+)\\]"));
        static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z0-9]+)="));
        // Both patterns are anchored at the start of the line, so blank lines, lines starting with
        // ';' and indented lines are skipped. For "[Print]" then "OffsetX=0" this gives
        // "Print/OffsetX"; a key line before any group gives "/Key".
        if (const auto g = groupLine.match(line); g.hasMatch())
            group = g.captured(1);
        else if (const auto k = keyLine.match(line); k.hasMatch())
            keys << group + '/' + k.captured(1);
    }
    return keys;
}

} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function, so a folder set through the environment or an overridden
    // program folder never carries over into the next test.
    void cleanup()
    {
        qunsetenv("KTXCLIENT_HELP_DIR");
        platform::folders::overrideApplicationFolder(QString());
    }

    void contextPages_data()
    {
        namespace hc = platform::helpcontext;
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("page");
        // Language 0 is German ("de") and 1 is English ("en"). Each help context gets one row per
        // language.
        for (const int language : {0, 1}) {
            const QString lang = language == 0 ? "de" : "en";
            auto tag = [&](const char* what) { return (lang + " " + what).toUtf8(); };
            QTest::newRow(tag("main").constData()) << hc::Main << language << lang + "/main-window.html";
            QTest::newRow(tag("list").constData()) << hc::CustomerList << language << lang + "/customer-list.html";
            QTest::newRow(tag("mail").constData()) << hc::MailWindow << language << lang + "/mail-window.html";
            QTest::newRow(tag("recipients").constData()) << hc::RecipientList << language
                                                << lang + "/recipient-editor.html";
            QTest::newRow(tag("import").constData()) << hc::CsvImport << language << lang + "/csv-import.html";
            QTest::newRow(tag("settings").constData()) << hc::Settings << language << lang + "/settings.html";
            QTest::newRow(tag("address printing").constData()) << hc::AddressPrinting << language
                                                               << lang + "/printing.html";
            QTest::newRow(tag("mailing list builder").constData()) << hc::MailingListBuilder << language
                                                                   << lang + "/mailing-list.html";
            QTest::newRow(tag("row deletion").constData()) << hc::RowDeletion << language
                                                           << lang + "/delete-rows.html";
            // A context number that matches none of the known contexts is expected to fall back to
            // the language's index.html.
            QTest::newRow(tag("unknown").constData()) << 4711 << language << lang + "/index.html";
        }
        // Any language number other than 0 is expected to open the English page, shown here with
        // 7.
        QTest::newRow("any other language is English") << hc::Main << 7 << QString("en/main-window.html");
    }
    void contextPages()
    {
        QFETCH(int, context);
        QFETCH(int, language);
        QFETCH(QString, page);
        const HelpPage found = findHelpPage(context, language);
        // found.tried names the path that was looked at, so a failure shows where the page was
        // expected.
        QVERIFY2(found.found(), qPrintable(found.tried));
        // The found path is cleaned before the comparison because it may still hold "." or ".."
        // parts.
        QCOMPARE(QDir::cleanPath(found.path), helpRoot() + QLatin1Char('/') + page);
    }

    void bothLanguagesHaveTheSamePages()
    {
        const QStringList german = pagesOf("de");
        // At least ten pages are required, so two empty or partly built folders cannot pass by
        // matching each other.
        QVERIFY(german.size() >= 10);
        QCOMPARE(pagesOf("en"), german);
    }

    void everyLinkLeadsSomewhere()
    {
        // Only double-quoted href values are captured; single-quoted links are not checked.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        static const QRegularExpression title(QStringLiteral("<title>[^<]+</title>"));
        for (const char* lang : {"de", "en"}) {
            const QString language = QString::fromLatin1(lang);
            const QString folder = helpRoot() + QLatin1Char('/') + language + QLatin1Char('/');
            for (const QString& page : pagesOf(language)) {
                const QString text = QString::fromUtf8(testing::readBytes(folder + page));
                QVERIFY2(title.match(text).hasMatch(), qPrintable(language + "/" + page + ": no title"));
                for (auto m = href.globalMatch(text); m.hasNext();) {
                    const QString link = m.next().captured(1);
                    // Web and mail links point outside the help, so only relative links are
                    // followed.
                    if (link.startsWith("http://") || link.startsWith("https://") || link.startsWith("mailto:"))
                        continue;
                    const QString file = link.section('#', 0, 0);
                    const QString anchor = link.section('#', 1);
                    // The link is split at its first '#'. "a.html#x" gives file "a.html" and
                    // anchor "x". "#x" has an empty file and points into the page itself.
                    // "../help.css" is resolved against the language folder and cleaned into the
                    // help root.
                    const QString target = file.isEmpty() ? folder + page : QDir::cleanPath(folder + file);
                    const QString where = language + "/" + page + " -> " + link;
                    QVERIFY2(QFileInfo::exists(target), qPrintable(where));
                    if (!anchor.isEmpty()) {
                        const QString targetText = QString::fromUtf8(testing::readBytes(target));
                        // An anchor counts only if the target holds the exact text id="anchor";
                        // other ways of marking a target are not accepted.
                        QVERIFY2(targetText.contains("id=\"" + anchor + "\""), qPrintable(where));
                    }
                }
            }
        }
    }

    void everySettingIsInTheHelp()
    {
        const QMap<QString, QString> read = settingsReadBySources();
        // A known key must be among those found. Otherwise a scan that found nothing, for example
        // after a path or header rename, would let the loop below pass with nothing checked.
        QVERIFY2(read.contains("Print/OffsetX"), "the sources' settings were not found");
        for (const QString language : {"de", "en"}) {
            // The pages are read from data/help in the source tree, not from the build tree.
            const QString page = sourceRoot() + "/data/help/" + language + "/files.html";
            const QStringList listed = settingsListedIn(page);
            QVERIFY2(!listed.isEmpty(), qPrintable(page + " has no list of settings below <h2 id=\"settings\">"));
            for (auto it = read.cbegin(); it != read.cend(); ++it) {
                // A key read with a suffix ("About/WebAddress" + "De") is
                // listed by its full names.
                const bool found = std::any_of(listed.cbegin(), listed.cend(),
                                               [&](const QString& l) { return l.startsWith(it.key()); });
                const QString group = it.key().section('/', 0, 0);
                const QString name = it.key().section('/', 1);
                // The message names the reading file, the key and the exact line to add, so
                // whoever adds a setting can fix the help without reading this test.
                QVERIFY2(found, qPrintable(QStringLiteral(
                                               "%1 reads the program setting \"%2\", but the help does not list it. "
                                               "Add a line \"%3=<default>   ; what it does\" under [%4] in the <pre> "
                                               "block below <h2 id=\"settings\"> of %5 (and of the other "
                                               "language's files.html; the README's \"Program settings\" too).")
                                               .arg(it.value(), it.key(), name, group,
                                                    QDir(sourceRoot()).relativeFilePath(page))));
            }
        }
    }

    void foldersLookedAt()
    {
        // A folder named by the environment comes first.
        QTemporaryDir own;
        // The temporary folder holds only the English mail-window page, so one lookup hits it and
        // the next one must go on to the build tree.
        testing::writeBytes(own.path() + "/en/mail-window.html", "<title>x</title>");
        qputenv("KTXCLIENT_HELP_DIR", own.path().toUtf8());
        QCOMPARE(findHelpPage(platform::helpcontext::MailWindow, 1).path,
                 own.path() + "/en/mail-window.html");
        // A page it lacks is still found beside the program.
        QVERIFY(findHelpPage(platform::helpcontext::Main, 1).path.startsWith(helpRoot()));

        // A program without help beside it: the page is missing, and the
        // first place looked at is named for the message.
        QTemporaryDir empty;
        // Both the folder from the environment and the program folder now point into an empty
        // temporary folder.
        qputenv("KTXCLIENT_HELP_DIR", empty.path().toUtf8());
        platform::folders::overrideApplicationFolder(empty.path() + "/bin");
        const HelpPage missing = findHelpPage(platform::helpcontext::Main, 0);
        // The first place looked at is the environment's folder, so tried names the German
        // main-window page there.
        QCOMPARE(missing.tried, empty.path() + "/de/main-window.html");
        // The last candidate folder may be a system folder holding the help of an installed copy.
        // The page can be expected to be missing only when that candidate is empty or does not
        // exist.
        if (!helpFolderCandidates().last().isEmpty() && !QFileInfo::exists(helpFolderCandidates().last()))
            QVERIFY(!missing.found());
    }
};

KTX_TEST_MAIN(TestHelpPages)
} // namespace tst_help_pages

#include "tst_help_pages.moc"
