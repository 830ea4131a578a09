// Where the customer window keeps its files and the start-up decisions that
// need no window.
#include "common/data_paths.h"
#include "customers/kunde_texts.h"
#include "platform/app_folders.h"
#include "test_env.h"

#include <QDir>

#include <sys/stat.h>

namespace tst_data_paths {

class DataPathsTest : public QObject {
    Q_OBJECT

private slots:
    void pathsFollowTheFolders();
    void ensureFolder();
    void language_data();
    void language();
    void textsOfBothLanguages();
};

void DataPathsTest::pathsFollowTheFolders()
{
    // The user folder holds the customer data and the common folder holds the mail data and the
    // settings file. Each path is one of these folders with a fixed subfolder and file name
    // appended.
    platform::folders::setUserAppData("/srv/share/anna");
    platform::folders::setCommonAppData("/srv/common");
    const common::DataPaths p = common::DataPaths::current();
    QCOMPARE(p.dataFolder, QString("/srv/share/anna/ktxcstdat/"));
    QCOMPARE(p.mailDataFolder, QString("/srv/common/amdata/"));
    QCOMPARE(p.customerFile, QString("/srv/share/anna/ktxcstdat/clients.csv"));
    QCOMPARE(p.productCatalogue, QString("/srv/share/anna/ktxcstdat/config.dat"));
    QCOMPARE(p.lockFile, QString("/srv/share/anna/ktxcstdat/tmp.acc"));
    QCOMPARE(p.settingsFile, QString("/srv/common/amdata/duvoruza.ini"));
    // Set back to empty at the end, so the folders given above do not stay in force for the slots
    // that follow.
    platform::folders::setUserAppData({});
    platform::folders::setCommonAppData({});
}

void DataPathsTest::ensureFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/ktxcstdat/";
    // An empty string means the folder exists now; on failure the message text is returned
    // instead.
    QCOMPARE(common::ensureFolder(folder), QString());
    QVERIFY(QFileInfo(folder).isDir());
    // A second call on an existing folder is not an error.
    QCOMPARE(common::ensureFolder(folder), QString()); // already there
    // A new account may lack ~/.local/share itself: every level is made.
    const QString deep = dir.path() + "/home/.local/share/ktxcstdat/";
    QCOMPARE(common::ensureFolder(deep), QString());
    QVERIFY(QFileInfo(deep).isDir());
    // Inside a set-group-ID folder the group may write in the new folder too.
    const QString shared = dir.path() + "/shared";
    QVERIFY(QDir().mkdir(shared));
    // 02750 sets the set-group-ID bit on the parent. The check below then needs both that bit and
    // full group rights (mask 02070) on the folder made inside it.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 02750), 0);
    QCOMPARE(common::ensureFolder(shared + "/amdata/"), QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(shared + "/amdata").constData(), &st), 0);
    QCOMPARE(st.st_mode & 02070, mode_t(02070));
    // A file in the way is an error, with the folder in the text.
    testing::writeBytes(dir.path() + "/file", "x");
    const QString blocked = dir.path() + "/file/sub/";
    // A regular file used as a parent makes creation fail, and the message holds the path as
    // passed, trailing slash included.
    QCOMPARE(common::ensureFolder(blocked), "Access denied! Creating " + blocked + " failed!");
}

void DataPathsTest::language_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    // 0 is German and 1 is any other language. The match is case-sensitive, so a lower-case
    // "deutsch" counts as English.
    QTest::newRow("German") << "Deutsch (Deutschland)" << 0;
    QTest::newRow("Swiss German") << "Deutsch (Schweiz)" << 0;
    QTest::newRow("English") << "English (United States)" << 1;
    QTest::newRow("French") << QString::fromUtf8("français (France)") << 1;
    QTest::newRow("case matters") << "deutsch" << 1;
}

void DataPathsTest::language()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QCOMPARE(common::languageFromSystemName(name), language);
}

void DataPathsTest::textsOfBothLanguages()
{
    // kundeTexts takes the same numbers, so languageFromSystemName's result can be passed straight
    // in.
    const customers::KundeTexts de = customers::kundeTexts(0);
    const customers::KundeTexts en = customers::kundeTexts(1);
    QCOMPARE(de.caption, QString("Kundendaten"));
    QCOMPARE(en.caption, QString("Client data"));
    QCOMPARE(customers::kundeTexts(7).caption, en.caption); // any value but 0 is English
    QCOMPARE(de.titles, QStringList({"Herr", "Frau", "Firma"}));
    QCOMPARE(en.titles, QStringList({"Mr.", "Mrs.", "Company"}));
    QCOMPARE(de.countPrefix, QString("Kunden:  "));
    QVERIFY(!de.readOnlyNotice.isEmpty() && !en.readOnlyNotice.isEmpty());
}

KTX_TEST_MAIN(DataPathsTest)
} // namespace tst_data_paths

#include "tst_data_paths.moc"
