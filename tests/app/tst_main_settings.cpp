#include "test_env.h"

#include "app/main_settings.h"
#include "common/record_fields.h"
#include "mailing/settings_file.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tst_main_settings {

using namespace app;
using namespace common;

namespace {

// storedLines decodes files written by WriteMainSettings with this key, so the tests rely on it
// matching the key the program uses.
const QByteArray kKey = "ruqo";

QString settingsPath()
{
    return mailing::settingsFilePath();
}

void writeEnciphered(const QStringList& lines)
{
    testing::writeBytes(settingsPath(), mailing::encodeSettingsLines(lines, kKey));
}

QStringList storedLines()
{
    return mailing::decodeSettingsBytes(testing::readBytes(settingsPath()), kKey);
}

} // namespace

class TestMainSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { QDir().mkpath(mailing::mailDataFolder()); }
    void cleanup() { QFile::remove(settingsPath()); }

    void firstWriteMakesThirteenEncipheredLines()
    {
        MainSettings settings;
        // Without a file, both start values stay: language -1 and suggestion 0.
        ReadMainSettings(settings); // no file: nothing changes
        QCOMPARE(settings.uiLanguage, -1);
        QCOMPARE(settings.suggestNumbers, 0);

        settings.uiLanguage = 1;
        {
            // umask is set to 0 while writing, so the permissions checked below are exactly those
            // the write sets. The old mask is restored right after.
            const mode_t old = ::umask(0);
            WriteMainSettings(settings);
            ::umask(old);
        }
        const QByteArray bytes = testing::readBytes(settingsPath());
        // The language 1 followed by CRLF must not appear as plain text.
        QVERIFY(!bytes.contains("1\r\n"));
        QVERIFY(IsGarbledText(QString::fromLatin1(bytes.chopped(2))));
        // A first write pads the file to 13 lines, with the language "1" at index 8 and the
        // suggestion "0" at index 11.
        QCOMPARE(storedLines(), (QStringList{" ", " ", " ", " ", " ", "", "", "", "1", " ", " ", "0", " "}));
        // The test's all-users folder is one of its own: the file is its group's too.
        QCOMPARE(QFile::permissions(settingsPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                         | QFile::WriteUser | QFile::ReadGroup | QFile::WriteGroup);

        // The suggestion starts at 7 here, so reading must overwrite it with the stored 0.
        MainSettings again{-1, 7, {}};
        ReadMainSettings(again);
        QCOMPARE(again.uiLanguage, 1);
        QCOMPARE(again.suggestNumbers, 0);
    }

    void mailWindowFileIsPaddedAndKept()
    {
        const QStringList mailLines{"smtp.example.org", "me@example.org", "pw", "587", "me@example.org",
                                    " six ", "seven", "", "0", "14.03.2024", "30.12.1899 10:00:00"};
        writeEnciphered(mailLines);
        MainSettings settings;
        ReadMainSettings(settings);
        QCOMPARE(settings.uiLanguage, 0);
        QCOMPARE(settings.keptLines, (std::array<QString, 3>{"six", "seven", ""}));

        settings.uiLanguage = 1;
        settings.suggestNumbers = 1;
        WriteMainSettings(settings);
        // Writing keeps every mail line, stores "six" trimmed, puts the language at index 8 and
        // appends the suggestion as a twelfth line, with nothing after it.
        QStringList expected = mailLines;
        expected[5] = QStringLiteral("six");
        expected[8] = QStringLiteral("1");
        expected.append(QStringLiteral("1"));
        QCOMPARE(storedLines(), expected);
    }

    void linesAfterTwelveAreKept()
    {
        QStringList lines(15, QStringLiteral("x"));
        writeEnciphered(lines);
        MainSettings settings;
        ReadMainSettings(settings);
        WriteMainSettings(settings);
        QCOMPARE(storedLines().mid(12), (QStringList{"x", "x", "x"}));
    }

    void values_data()
    {
        QTest::addColumn<QString>("line9");
        QTest::addColumn<QString>("line12");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("suggest");
        // Start values: language -1, suggestion 5, so "unchanged" shows.
        QTest::newRow("both set") << "1" << "1" << 1 << 1;
        QTest::newRow("padded with blanks") << " 0 " << "\t2 " << 0 << 2;
        QTest::newRow("blank lines") << " " << "" << -1 << 5;
        // A language that is no number counts as missing: start-up derives it.
        QTest::newRow("not integers") << "English" << "yes" << -1 << 0;
        // A number too large for an int counts as no number: language -1, and "1.5" gives
        // suggestion 0.
        QTest::newRow("too large") << "99999999999" << "1.5" << -1 << 0;
    }
    void values()
    {
        QFETCH(QString, line9);
        QFETCH(QString, line12);
        QStringList lines(13, QStringLiteral(" "));
        lines[8] = line9;
        lines[11] = line12;
        writeEnciphered(lines);
        MainSettings settings{-1, 5, {}};
        ReadMainSettings(settings);
        QTEST(settings.uiLanguage, "language");
        QTEST(settings.suggestNumbers, "suggest");
    }

    void shortFileLeavesMissingValues()
    {
        // In a three-line file, language and suggestion keep their start values, but keptLines
        // becomes three empty texts.
        writeEnciphered({"h", "u", "p"});
        MainSettings settings{-1, 5, {"a", "b", "c"}};
        ReadMainSettings(settings);
        QCOMPARE(settings.uiLanguage, -1);
        QCOMPARE(settings.suggestNumbers, 5);
        QCOMPARE(settings.keptLines, (std::array<QString, 3>{"", "", ""}));
    }

    void readableFileIsAcceptedAndStoredEnciphered()
    {
        testing::writeBytes(settingsPath(), "h\r\nu\r\np\r\n25\r\nu\r\n\r\n\r\n\r\n0\r\n \r\n \r\n1\r\n \r\n");
        MainSettings settings;
        ReadMainSettings(settings);
        QCOMPARE(settings.uiLanguage, 0);
        QCOMPARE(settings.suggestNumbers, 1);
        WriteMainSettings(settings);
        const QByteArray bytes = testing::readBytes(settingsPath());
        QVERIFY(!bytes.startsWith("h\r\n"));
        // After rewriting, the file is enciphered but its first four lines are kept.
        QCOMPARE(storedLines().first(4), (QStringList{"h", "u", "p", "25"}));
    }

    void garbageFileNeverStopsStartUp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary") << QByteArray("\0\xFF\x01\x80\r\n\xFE", 7);
        // The first seven bytes of a real enciphered 13-line file.
        QTest::newRow("truncated") << mailing::encodeSettingsLines(QStringList(13, "1"), kKey).left(7);
        QTest::newRow("UTF-16 odd length") << QByteArray("\xFF\xFE" "1\0\r", 5);
        QTest::newRow("empty") << QByteArray();
    }
    void garbageFileNeverStopsStartUp()
    {
        QFETCH(QByteArray, bytes);
        testing::writeBytes(settingsPath(), bytes);
        MainSettings settings;
        ReadMainSettings(settings);
        settings.uiLanguage = 0;
        WriteMainSettings(settings);
        const QStringList lines = storedLines();
        // Whatever was in the file, a write must still give at least 12 lines with the language at
        // index 8.
        QVERIFY(lines.size() >= 12);
        QCOMPARE(lines[8], QStringLiteral("0"));
    }

    void languageDigit()
    {
        QCOMPARE(app::languageDigit(0), QStringLiteral("0"));
        QCOMPARE(app::languageDigit(1), QStringLiteral("1"));
        // An unset language (-1) is written as "1", the same as 1.
        QCOMPARE(app::languageDigit(-1), QStringLiteral("1"));
    }
};

KTX_TEST_MAIN(TestMainSettings)
} // namespace tst_main_settings

#include "tst_main_settings.moc"
