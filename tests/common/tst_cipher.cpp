/*
 * Tests the byte cipher used for stored values and the lookup of its key in the configuration. The
 * cipher slots check fixed byte results, round trips over table rows, an empty key, the key
 * restarting on each call, and the Encoded/Decoded properties and the base-class Encode. The
 * config slots read CipherKey either from the file named by KTXCLIENT_CONFIG or from the default
 * path under the isolated home. The environment variable is process-wide, so each config slot sets
 * or unsets it before reading and unsets it again when done.
 */
#include "test_env.h"

#include "common/app_config.h"
#include "common/cipher.h"

#include <QDir>

namespace tst_cipher {

using namespace common;

class TestCipher : public QObject {
    Q_OBJECT

private slots:
    void knownBytes()
    {
        const TJvVigenereCipher cipher;
        // 'A' + 'r' = 0x41 + 0x72; 0xF0 + 'u' wraps to 0x65; the key repeats after 'o'.
        QCOMPARE(cipher.EncodeString("ruqo", QByteArray("A\xF0\0\0\0", 5)),
                 QByteArray("\xB3\x65\x71\x6F\x72", 5));
        // Decoding subtracts the same key bytes modulo 256, so the wrapped byte and the three NUL
        // bytes come back unchanged.
        QCOMPARE(cipher.DecodeString("ruqo", QByteArray("\xB3\x65\x71\x6F\x72", 5)),
                 QByteArray("A\xF0\0\0\0", 5));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        // Holds all 256 byte values, so each one must survive the wrapping addition and the
        // subtraction that undoes it.
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QTest::newRow("every byte") << QByteArray("ruqo") << all;
        // Bytes that encipher to CR, LF and NUL.
        QTest::newRow("makes CR LF NUL") << QByteArray("ruqo") << QByteArray("\x9B\x95\x8F\x9E", 4);
        QTest::newRow("empty value") << QByteArray("ruqo") << QByteArray();
        QTest::newRow("long key") << QByteArray("a much longer key") << QByteArray("short");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        const TJvVigenereCipher cipher;
        const QByteArray enciphered = cipher.EncodeString(key, plain);
        // The length is kept, so no byte is dropped or added, even where the result is CR, LF or
        // NUL.
        QCOMPARE(enciphered.size(), plain.size());
        QCOMPARE(cipher.DecodeString(key, enciphered), plain);
    }

    void enciphersToControlBytes()
    {
        const TJvVigenereCipher cipher;
        // Shows that the output is raw bytes and may contain line breaks and NUL, like any other
        // byte value.
        QCOMPARE(cipher.EncodeString("ruqo", QByteArray("\x9B\x95\x8F\x9E", 4)),
                 QByteArray("\r\n\0\r", 4));
    }

    void emptyKeyChangesNothing()
    {
        const TJvVigenereCipher cipher;
        const QByteArray value("a\0b", 3);
        // With no key bytes, neither direction changes the value, and the embedded NUL is kept.
        QCOMPARE(cipher.EncodeString("", value), value);
        QCOMPARE(cipher.DecodeString("", value), value);
    }

    void keyRestartsOnEveryCall()
    {
        const TJvVigenereCipher cipher;
        const QByteArray whole = cipher.EncodeString("ruqo", "abcdef");
        const QByteArray pieces = cipher.EncodeString("ruqo", "abc") + cipher.EncodeString("ruqo", "def");
        // In "abcdef" the letter 'd' meets the key's fourth byte, but enciphered alone it meets
        // the first byte again, so only the first three bytes agree.
        QVERIFY(whole != pieces);
        QCOMPARE(whole.left(3), pieces.left(3));
    }

    void decodedProperty()
    {
        TJvVigenereCipher cipher;
        QVERIFY(cipher.IsStored());
        cipher.SetKey("ruqo");
        // The key is set first, so the decoded value is stored in the form EncodeString gives with
        // that key, and Decoded returns the text unchanged.
        cipher.SetDecoded("secret");
        QCOMPARE(cipher.Encoded(), cipher.EncodeString("ruqo", "secret"));
        QCOMPARE(cipher.Decoded(), QByteArray("secret"));
        // Through the base class, as a caller holding any cipher would.
        const TJvCustomCipher& base = cipher;
        QByteArray buffer("xyz");
        // Encode works in place on a raw buffer and touches only the given count, so the third
        // byte 'z' is left as it was.
        base.Encode("k", buffer.data(), 2);
        QCOMPARE(buffer, QByteArray("\xE3\xE4z"));
    }

    void cipherKeyDefaultsToRuqo()
    {
        // With the variable unset, configFilePath falls back to .config/ktxclient under the
        // isolated home, and with no file there the key is the default.
        qunsetenv("KTXCLIENT_CONFIG");
        QCOMPARE(config::configFilePath(),
                 testing::isolatedHome().root() + QStringLiteral("/home/.config/ktxclient/ktxclient.conf"));
        QCOMPARE(config::cipherKey(), QStringLiteral("ruqo"));
    }

    void cipherKeyFromConfigFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::newRow("set") << QByteArray("[Settings]\nCipherKey=abcd\n") << "abcd";
        // A blank value counts as unset, and a CipherKey outside the [Settings] group is not read,
        // so both give the default.
        QTest::newRow("blank means default") << QByteArray("[Settings]\nCipherKey=\n") << "ruqo";
        QTest::newRow("other keys only") << QByteArray("[Other]\nCipherKey=zz\n") << "ruqo";
    }
    void cipherKeyFromConfigFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        const QString path = testing::isolatedHome().root() + QStringLiteral("/custom/ktx.conf");
        testing::writeBytes(path, content);
        // The variable names the file directly, and configFilePath returns that path as given.
        qputenv("KTXCLIENT_CONFIG", QFile::encodeName(path));
        QCOMPARE(config::configFilePath(), path);
        QCOMPARE(config::cipherKey(), key);
        // A key missing from the file yields the default passed in.
        QCOMPARE(config::value(QStringLiteral("Nothing/There"), 7).toInt(), 7);
        // Unset again so that later slots see the default path.
        qunsetenv("KTXCLIENT_CONFIG");
    }
};

KTX_TEST_MAIN(TestCipher)
} // namespace tst_cipher

#include "tst_cipher.moc"
