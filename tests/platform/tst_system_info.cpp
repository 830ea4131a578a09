// Folders, the system language name and program file versions.
#include "platform/app_folders.h"
#include "platform/build_version.h"
#include "platform/system_info.h"
#include "test_env.h"

#include <QCoreApplication>

namespace tst_system_info {

using namespace platform;

// Qt Test runs these private slots in declaration order, and runs languageName once for each row
// that languageName_data adds, fetching values by column name.
class SystemInfoTest : public QObject {
    Q_OBJECT
private slots:
    void versionOfOwnExecutable();
    void versionOfPlainFile();
    void languageName_data();
    void languageName();
    void foldersFollowOverrides();
};

void SystemInfoTest::versionOfOwnExecutable()
{
    // The running test binary is read like any other file, and the version it reports must equal
    // the build's KTX_VERSION_STRING.
    QCOMPARE(sysinfo::fileVersionString(QCoreApplication::applicationFilePath()),
             QString(KTX_VERSION_STRING));
}

void SystemInfoTest::versionOfPlainFile()
{
    const QString file = testing::isolatedHome().root() + "/plain.txt";
    // The bare marker prefix without digits is not a version.
    testing::writeBytes(file, QByteArray("\x01KTX-FILE-VERSION:\0 nothing here", 30));
    // A file with no valid version and a file that does not exist both give the same fixed text,
    // not an empty string or an exception.
    QCOMPARE(sysinfo::fileVersionString(file), QString("Not available"));
    QCOMPARE(sysinfo::fileVersionString(file + ".missing"), QString("Not available"));
}

void SystemInfoTest::languageName_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("german");
    QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << true;
    QTest::newRow("de_AT") << QByteArray("de_AT@euro") << true;
    QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << false;
    QTest::newRow("fr") << QByteArray("fr_FR") << false;
    QTest::newRow("C") << QByteArray("C") << false;
    // An empty QByteArray marks the row where LANG is removed rather than set to an empty value.
    QTest::newRow("unset") << QByteArray() << false;
}

void SystemInfoTest::languageName()
{
    QFETCH(QByteArray, lang);
    QFETCH(bool, german);
    // LC_ALL and LC_MESSAGES are cleared first so that only LANG differs between rows.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    if (lang.isEmpty())
        qunsetenv("LANG");
    else
        qputenv("LANG", lang);
    const QString name = sysinfo::systemLanguageName();
    // C and an unset LANG still give a non-empty name; only the de_ rows, with an encoding or an @
    // modifier, must name German.
    QVERIFY(!name.isEmpty());
    QCOMPARE(name.contains("Deutsch"), german);
}

void SystemInfoTest::foldersFollowOverrides()
{
    QCOMPARE(folders::userAppData(), testing::isolatedHome().userDir());
    QCOMPARE(folders::commonAppData(), testing::isolatedHome().commonDir());
    // Both the two-argument form and the --opt=value form are consumed; every other argument, the
    // program name included, comes back in its original order.
    const QStringList rest = folders::applyCommandLine(
        {"prog", "--user-dir", "/tmp/u", "--common-dir=/tmp/c", "--send"});
    QCOMPARE(rest, QStringList({"prog", "--send"}));
    // The stored folders gain a trailing slash.
    QCOMPARE(folders::userAppData(), QString("/tmp/u/"));
    QCOMPARE(folders::commonAppData(), QString("/tmp/c/"));
    // Clearing both overrides and the environment variable leaves only the default rule to decide
    // the folders.
    folders::setUserAppData({});
    folders::setCommonAppData({});
    qunsetenv("KTXCLIENT_COMMON_DIR");
    // Without an override the all-users folder falls back to the per-user one
    // unless /var/lib/ktxclient is there and writable.
    if (!QFileInfo("/var/lib/ktxclient").isWritable())
        QCOMPARE(folders::commonAppData(), folders::userAppData());
    // Only the environment variable is put back to the isolated common folder; the cleared
    // overrides stay cleared.
    qputenv("KTXCLIENT_COMMON_DIR", QFile::encodeName(testing::isolatedHome().commonDir()));
}

KTX_TEST_MAIN(SystemInfoTest)
} // namespace tst_system_info

#include "tst_system_info.moc"
