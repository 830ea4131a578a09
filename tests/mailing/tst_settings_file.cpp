/*
 * Tests the enciphered settings file: where it lives, its stored form, how reading copes with
 * plain, marked, truncated or random content, and how writing sets file rights and gets past a
 * blocked path. encodeSettingsLines joins lines with CRLF, enciphers them with a key and appends
 * one plain CRLF; decodeSettingsBytes reverses this, and writeSettingsLines and readSettingsLines
 * do the same through the disk with the key the program settings give. applyOwnedLines and
 * updateSettingsLines change only the line numbers a caller owns. cleanup removes whatever sits at
 * path() and resets the application folder and KTXCLIENT_CONFIG, so each slot starts without a
 * file.
 */
#include "test_env.h"

#include "shell_scripts.h"

#include "common/cipher.h"
#include "common/installer_launch.h"
#include "common/record_fields.h"
#include "mailing/settings_file.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_settings_file {

using namespace mailing;

namespace {

// The key the file functions use when no program settings name one, as roundTrip's byte comparison
// shows.
const QByteArray kKey = "ruqo";

// Builds expected stored bytes the same way the file is enciphered, with the cipher class from
// common.
QByteArray encipher(const QByteArray& plain)
{
    return common::TJvVigenereCipher().EncodeString(kKey, plain);
}

// Decodes bytes in the ANSI encoding, to state the lines expected from plain files and from
// enciphered bytes.
QString ansi(const QByteArray& bytes)
{
    return platform::codec::decode(bytes, platform::TextEncoding::Ansi);
}

// Only the permission, set-ID and sticky bits are kept; a failed stat gives 0, which matches no
// expected mode.
unsigned fileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Sets the process umask while it lives and restores the old one, so the checks see the rights the
// writer chose rather than what a umask took away.
struct UmaskScope {
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("duvoruza.ini")); }
    // The writer identity passed to every write; its values reach the installer a write may start,
    // as the seen.txt check in installerRemovesTheBlockingFile shows.
    const SettingsWriter m_writer{QStringLiteral("zodizuz"), QStringLiteral("0"), 0};

    // Never reach a real pkexec, whoever runs the test.
    testing::HiddenPath m_hiddenPath;

private slots:
    void cleanup()
    {
        // Removes both a file and a folder at the path, since some slots put a folder there.
        QFile::remove(path());
        QDir(path()).removeRecursively();
        platform::folders::overrideApplicationFolder({});
        qunsetenv("KTXCLIENT_CONFIG");
    }

    void location()
    {
        QCOMPARE(settingsFilePath(), testing::isolatedHome().commonDir() + QStringLiteral("amdata/duvoruza.ini"));
    }

    void storedForm()
    {
        // The lines are joined with CRLF, each ending in CRLF, enciphered as a whole, and one
        // plain CRLF is appended after the enciphered part.
        QCOMPARE(encodeSettingsLines({"host", "user"}, kKey), encipher("host\r\nuser\r\n") + "\r\n");
        // Nothing but blanks is stored as it is.
        QCOMPARE(encodeSettingsLines({" ", ""}, kKey), QByteArray(" \r\n\r\n\r\n"));
        // An empty list stores only the trailing CRLF, and decoding that gives back no lines.
        QCOMPARE(encodeSettingsLines({}, kKey), QByteArray("\r\n"));
        QCOMPARE(decodeSettingsBytes("\r\n", kKey), QStringList());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("13 lines") << QStringList{"smtp.example.org", "me@example.org", "geheim", "25",
                                                 "me@example.org", "", "", "", "1", "14.03.2024",
                                                 "14.03.2024 10:15:00", "0", " "};
        // These four Windows-1252 characters encipher to CR, LF, NUL, CR.
        QTest::newRow("makes CR LF NUL") << QStringList{ansi("\x9B\x95\x8F\x9E"), "x", ansi("\x9B")};
        QTest::newRow("accented password") << QStringList{"h", "u", "Passwört€ß", "25"};
        QTest::newRow("trailing blank lines") << QStringList{"a", " ", "", ""};
        QTest::newRow("lone CR and LF") << QStringList{"a\rb", "c\nd"};
    }
    void roundTrip()
    {
        QFETCH(QStringList, lines);
        const QByteArray bytes = encodeSettingsLines(lines, kKey);
        // For this row the stored bytes must really begin with CR, LF, NUL, CR, so reading cannot
        // split lines before deciphering.
        if (QTest::currentDataTag() == QByteArrayView("makes CR LF NUL"))
            QVERIFY(bytes.startsWith(QByteArray("\r\n\0\r", 4)));
        // chopped(2) drops the plain trailing CRLF; the enciphered rest must count as garbled text
        // for every row.
        QVERIFY(common::IsGarbledText(ansi(bytes.chopped(2))));
        QCOMPARE(decodeSettingsBytes(bytes, kKey), lines);

        writeSettingsLines(lines, m_writer, path());
        QCOMPARE(testing::readBytes(path()), bytes);
        // Writing through the disk gives the same bytes as encodeSettingsLines, and reading them
        // gives the lines back.
        QCOMPARE(readSettingsLines(path()), std::optional<QStringList>(lines));
    }

    void readableFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // Plain, unenciphered files are read as well, in ANSI when no mark says otherwise.
        QTest::newRow("ANSI") << QByteArray("host\r\nus\xE9r\r\n") << QStringList{"host", ansi("us\xE9r")};
        QTest::newRow("no final CR LF") << QByteArray("host\r\nuser") << QStringList{"host", "user"};
        // Only one final CRLF is dropped: of "a" and two empty lines, one empty line stays.
        QTest::newRow("one CR LF dropped") << QByteArray("a\r\n\r\n\r\n") << QStringList{"a", ""};
        QTest::newRow("LF only") << QByteArray("host\nuser\n") << QStringList{"host", "user"};
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFh\xC3\xB3st\r\nuser\r\n")
                                    << QStringList{"hóst", "user"};
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFEh\0o\0\r\0\n\0u\0\r\0\n\0", 16)
                                       << QStringList{"ho", "u"};
        QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\0h\0\r\0\n\0u", 10)
                                       << QStringList{"h", "u"};
        // Enciphered content that happens to start with the UTF-8 mark.
        QTest::newRow("enciphered, mark by chance") << encipher("}FN.example.org\r\nuser\r\n") + "\r\n"
                                                    << QStringList{"}FN.example.org", "user"};
    }
    void readableFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // Checks the mark really is there, so the row shows that enciphered content is still
        // deciphered when it begins with the UTF-8 mark.
        if (QTest::currentDataTag() == QByteArrayView("enciphered, mark by chance"))
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        testing::writeBytes(path(), bytes);
        QCOMPARE(readSettingsLines(path()), std::optional<QStringList>(lines));
    }

    void missingFileReadsAsNothing()
    {
        // A missing path, and a folder at the path, both read as nullopt rather than as an empty
        // list.
        QCOMPARE(readSettingsLines(path()), std::nullopt);
        QVERIFY(QDir().mkpath(path()));
        QCOMPARE(readSettingsLines(path()), std::nullopt); // a folder is no settings file
    }

    void garbageNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A fixed seed makes the noise the same on every run.
        QRandomGenerator random(4711);
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        // fillRange writes 32-bit words; 65536 / 4 = 16384 words fill the buffer exactly.
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QTest::newRow("random") << noise;
        QTest::newRow("random after UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + noise;
        // left(4095) leaves an odd number of bytes after the UTF-16 mark, so the data ends in half
        // a character.
        QTest::newRow("random after UTF-16 mark") << QByteArray("\xFF\xFE") + noise.left(4095);
        QTest::newRow("mark only") << QByteArray("\xFE\xFF");
        QTest::newRow("truncated") << encipher("host\r\nuser\r\npass\r\n25\r\n").left(9);
        QTest::newRow("NUL bytes") << QByteArray(100, '\0');
        QTest::newRow("CR only") << QByteArray("\r");
        QTest::newRow("CR LF runs") << QByteArray(1000, '\r').replace("\r", "\r\n");
    }
    void garbageNeverCrashes()
    {
        QFETCH(QByteArray, bytes);
        testing::writeBytes(path(), bytes);
        const std::optional<QStringList> lines = readSettingsLines(path());
        // Any bytes read as some list, never as nullopt, and that list survives a write and a read
        // with the same number of lines.
        QVERIFY(lines.has_value());
        // Whatever came out can be written and read back.
        writeSettingsLines(*lines, m_writer, path());
        const std::optional<QStringList> again = readSettingsLines(path());
        QVERIFY(again.has_value());
        QCOMPARE(again->size(), lines->size());
    }

    void unrepresentableCharsBecomeQuestionMarks()
    {
        writeSettingsLines({"Ω host"}, m_writer, path());
        const QByteArray bytes = testing::readBytes(path());
        // Characters ANSI cannot hold are written as question marks before enciphering.
        QCOMPARE(bytes, encipher("? host\r\n") + "\r\n");
    }

    void writtenPrivately()
    {
        testing::writeBytes(path(), "old\r\n");
        // The file being replaced starts out readable by others.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        {
            const UmaskScope noMask(0);
            writeSettingsLines({"a"}, m_writer, path());
        }
        // With no umask, both replacing that file and creating a new one give rights 0600, owner
        // read and write only.
        QCOMPARE(fileMode(path()), 0600u);
        QFile::remove(path());
        {
            const UmaskScope noMask(0);
            writeSettingsLines({"a"}, m_writer, path());
        }
        QCOMPARE(fileMode(path()), 0600u);
    }

    void rightsFollowTheFolder()
    {
        // The test's all-users folder is one of its own: the users of its
        // group share the account.
        const QString shared = settingsFilePath();
        QVERIFY(QDir().mkpath(mailDataFolder()));
        QVERIFY(settingsFileIsShared(shared));
        writeSettingsLines({"a"}, m_writer, shared);
        // In the shared folder the file gets group read and write and takes the folder's group.
        QCOMPARE(fileMode(shared), 0660u);
        QCOMPARE(platform::groupOf(shared), platform::groupOf(mailDataFolder()));
        QFile::remove(shared);
        // Elsewhere, and where the all-users folder falls back to the
        // per-user one, it stays its owner's.
        QVERIFY(!settingsFileIsShared(path()));
        // With the all-users folder set to the per-user one, the settings file there is not
        // treated as shared and is written 0600.
        platform::folders::setCommonAppData(testing::isolatedHome().userDir());
        QVERIFY(QDir().mkpath(mailDataFolder()));
        QVERIFY(!settingsFileIsShared(settingsFilePath()));
        writeSettingsLines({"a"}, m_writer, settingsFilePath());
        QCOMPARE(fileMode(settingsFilePath()), 0600u);
        QFile::remove(settingsFilePath());
        // Puts the all-users folder back, which cleanup does not reset.
        platform::folders::setCommonAppData({});
    }

    void keyComesFromTheProgramSettings()
    {
        const QString config = m_dir.filePath(QStringLiteral("ktx.conf"));
        testing::writeBytes(config, "[Settings]\nCipherKey=abcd\n");
        // KTXCLIENT_CONFIG points the program at a settings file whose CipherKey becomes the key.
        qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));
        writeSettingsLines({"host"}, m_writer, path());
        // The file equals what that key gives, and reading without a key argument still returns
        // the line, so reads use the same key.
        QCOMPARE(testing::readBytes(path()), encodeSettingsLines({"host"}, "abcd"));
        QCOMPARE(readSettingsLines(path()), std::optional<QStringList>(QStringList{"host"}));
    }

    void ownedLines_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QStringList>("expected");
        const OwnedLines none;
        // Owned lines are numbered from 1: {2, "X"} sets the second line and {5, "Y"} the fifth.
        // Short lists are padded with single blanks up to the minimum and further up to the
        // highest owned line, as the row with minimum 0 shows; lines past those stay as they were.
        QTest::newRow("padded with blanks") << QStringList{"1", "2"} << 5
                                            << QStringList{"1", "X", " ", " ", "Y"};
        QTest::newRow("longer file kept") << QStringList{"1", "2", "3", "4", "5", "6", "7"} << 5
                                          << QStringList{"1", "X", "3", "4", "Y", "6", "7"};
        QTest::newRow("owned beyond minimum") << QStringList{} << 0
                                              << QStringList{" ", "X", " ", " ", "Y"};
    }
    void ownedLines()
    {
        QFETCH(QStringList, current);
        QFETCH(int, minimum);
        QFETCH(QStringList, expected);
        const OwnedLines owned{{2, QStringLiteral("X")}, {5, QStringLiteral("Y")}};
        QCOMPARE(applyOwnedLines(current, minimum, owned), expected);
    }

    void updateKeepsOtherLines()
    {
        writeSettingsLines({"h", "u", "p", "25", "u", "r6", "r7", "r8", "0", "d", "t"}, m_writer, path());
        const QStringList written = updateSettingsLines({{9, "1"}, {12, "1"}}, 12, 13, m_writer, path());
        const QStringList expected{"h", "u", "p", "25", "u", "r6", "r7", "r8", "1", "d", "t", "1"};
        QCOMPARE(written, expected);
        QCOMPARE(readSettingsLines(path()), std::optional<QStringList>(expected));
        QFile::remove(path());
        // With no file, the result has 13 lines: the owned line with blanks around it.
        QCOMPARE(updateSettingsLines({{2, "x"}}, 12, 13, m_writer, path()).size(), 13);
    }

    void failedWriteThrowsAfterOneRetry_data()
    {
        QTest::addColumn<bool>("targetIsFolder");
        QTest::newRow("target is a folder") << true;
        QTest::newRow("folder missing") << false;
    }
    void failedWriteThrowsAfterOneRetry()
    {
        QFETCH(bool, targetIsFolder);
        QTemporaryDir appDir; // no installer there
        platform::folders::overrideApplicationFolder(appDir.path());
        // Either a folder with content sits where the file should go, or the file's parent folder
        // is missing; the empty application folder has no installer to clear the way.
        const QString target = targetIsFolder ? path() : m_dir.filePath(QStringLiteral("gone/duvoruza.ini"));
        if (targetIsFolder)
            QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(platform::FileError, writeSettingsLines({"a"}, m_writer, target));
        // At least 400 ms pass, so the write was tried, waited on and tried once more before it
        // threw.
        QVERIFY(clock.elapsed() >= 400);
        // The failed write leaves no file behind; a folder in the way may remain.
        QVERIFY(!QFile::exists(target) || QFileInfo(target).isDir());
    }

    void installerRemovesTheBlockingFile()
    {
        QTemporaryDir appDir;
        const QString installer = appDir.filePath(QStringLiteral("ktxclient-installer"));
        // The installer's del verb: remove field 5, here a folder in the way.
        testing::writeShellScript(installer, "[ \"$6\" = del ] && rm -rf \"$5\"\n"
                                             "echo \"$1 $4 $6\" > \"$(dirname \"$0\")/seen.txt\"\n");
        platform::folders::overrideApplicationFolder(appDir.path());
        QVERIFY(QDir().mkpath(path() + QStringLiteral("/inside")));

        // With the installer present the write succeeds: the installer is called with del and
        // removes the folder in the way, and the lines are then written.
        writeSettingsLines({"a", "b"}, m_writer, path());
        QCOMPARE(readSettingsLines(path()), std::optional<QStringList>(QStringList{"a", "b"}));
        // The installer runs as its own process, so its record and the drop of the running count
        // to zero are waited for.
        QTRY_COMPARE(testing::readBytes(appDir.filePath(QStringLiteral("seen.txt"))),
                     QByteArray("zodizuz 0 del\n"));
        QTRY_COMPARE(common::runningInstallerCount(), 0);
    }
};

KTX_TEST_MAIN(TestSettingsFile)
} // namespace tst_settings_file

#include "tst_settings_file.moc"
