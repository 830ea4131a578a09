/*
 * Tests how mail account settings are loaded from and saved to the line-based settings file that
 * the main window's settings also use, and how the port is checked before a send. Every slot works
 * on the same file in one temporary folder. initTestCase sets a German date locale, which gives
 * the saved dates their dd.MM.yyyy form. cleanup deletes the file and LC_ALL after each slot, so
 * no case sees another's file or locale. Raw files are written through writeSettingsLines with one
 * fixed writer, and LoadMailSettings reads them back.
 */
#include "scripted_dialogs.h"
#include "shell_scripts.h"
#include "test_env.h"

#include "app/main_settings.h"
#include "mailing/mail_settings.h"
#include "mailing/settings_file.h"
#include "platform/date_format.h"
#include "platform/errors.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_mail_settings {

using namespace mailing;
using platform::MsgKind;
using platform::MsgResult;
using testing::ScriptedDialogs;

namespace {

// Writer identity passed with every raw write in badFiles and languageFallback.
const SettingsWriter kMainWindow{QStringLiteral("ktxupdsw"), QStringLiteral("0"), 0};

// Local date and time with zero seconds; leaving out hour and minute gives midnight, which the
// schedule test relies on.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

class TestMailSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    testing::HiddenPath m_hiddenPath; // never reach a real pkexec
    // The same file name in each slot, so cleanup's removal resets every case.
    QString path() const { return m_dir.filePath(QStringLiteral("duvoruza.ini")); }

private slots:
    void initTestCase()
    {
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
    }

    void cleanup()
    {
        QFile::remove(path());
        // languageFallback sets LC_ALL; unsetting it here keeps the next slot from loading under
        // that locale.
        qunsetenv("LC_ALL");
    }

    void noFile()
    {
        // A missing file is no error: it loads with every field empty and fileExisted false.
        const MailSettings s = LoadMailSettings(path());
        QVERIFY(!s.fileExisted);
        QCOMPARE(s.host, QString());
        QCOMPARE(s.port, QString()); // the port field stays empty too
        QVERIFY(!s.hasSchedule());
        QVERIFY(QFile::exists(mailDataFolder())); // the folder is made on the way
    }

    // A file written only by the main window loads with an empty account. Unlike a missing file,
    // its port comes back as "25", and its language is the main settings' uiLanguage.
    void customerWindowFileLoadsEmpty()
    {
        app::MainSettings main;
        main.uiLanguage = 1;
        main.suggestNumbers = 1;
        app::WriteMainSettings(main, path());
        // Thirteen lines is the full shared layout, the same count a mail save leaves in the next
        // slot.
        QCOMPARE(readSettingsLines(path())->size(), 13);

        const MailSettings s = LoadMailSettings(path());
        QVERIFY(s.fileExisted);
        QCOMPARE(s.host, QString());
        QCOMPARE(s.user, QString());
        QCOMPARE(s.password, QString());
        QCOMPARE(s.port, QStringLiteral("25"));
        QCOMPARE(s.language, 1);
        QVERIFY(!s.hasSchedule());
    }

    void saveKeepsCustomerWindowLines()
    {
        app::MainSettings main;
        main.uiLanguage = 0;
        main.suggestNumbers = 1;
        main.keptLines = {QStringLiteral("six"), QStringLiteral("seven"), QStringLiteral("eight")};
        app::WriteMainSettings(main, path());

        MailSettings s;
        s.host = QStringLiteral("smtp.example.com");
        s.user = QStringLiteral("buero@example.com");
        // A trailing blank in the password and a leading blank in the port must survive the round
        // trip untrimmed, as checked after loading.
        s.password = QStringLiteral("Pässwörd ");
        s.port = QStringLiteral(" 587");
        s.language = 1;
        SaveMailSettings(s, path());

        const QStringList lines = *readSettingsLines(path());
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.mid(0, 9), (QStringList{"smtp.example.com", "buero@example.com", "Pässwörd ", " 587",
                                               "buero@example.com", "six", "seven", "eight", "1"}));
        // With no schedule set, both the schedule date and the schedule time are written as
        // 30.12.1899.
        QCOMPARE(lines[9], QStringLiteral("30.12.1899"));
        QCOMPARE(lines[10], QStringLiteral("30.12.1899"));
        QCOMPARE(lines[11], QStringLiteral("1"));
        QCOMPARE(lines[12], QStringLiteral(" "));
        app::MainSettings again;
        app::ReadMainSettings(again, path());
        QCOMPARE(again.suggestNumbers, 1);
        // The language line is shared, so saving mail language 1 also changes the main window's
        // uiLanguage from 0 to 1.
        QCOMPARE(again.uiLanguage, 1);

        const MailSettings loaded = LoadMailSettings(path());
        QCOMPARE(loaded.password, s.password);
        QCOMPARE(loaded.port, s.port);
        QVERIFY(!loaded.hasSchedule());

        // The file holds the password, so the save must leave it readable and writable by its
        // owner only (mode 0600).
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, 0600u);
    }

    // The date and the time of a schedule are two day counts; the time line is written with the
    // time value's own date part (14.03.2024), not the schedule date.
    void schedule_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("timeLine");
        QTest::newRow("14:30") << at(2030, 5, 1) << at(2024, 3, 14, 14, 30) << "14.03.2024 14:30:00";
        // The time line's date part is never the zero date, so 00:00 stays armed.
        QTest::newRow("midnight") << at(2030, 5, 1) << at(2024, 3, 14) << "14.03.2024";
    }

    void schedule()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, time);
        QFETCH(QString, timeLine);
        MailSettings s;
        s.host = QStringLiteral("h");
        // Only the date part of scheduleDate and the time part of scheduleTime are compared after
        // loading.
        s.scheduleDate = platform::datefmt::toDayCount(date);
        s.scheduleTime = platform::datefmt::toDayCount(time);
        SaveMailSettings(s, path());
        QCOMPARE(readSettingsLines(path())->at(10), timeLine);

        const MailSettings loaded = LoadMailSettings(path());
        QVERIFY(loaded.hasSchedule());
        QCOMPARE(platform::datefmt::fromDayCount(loaded.scheduleDate).date(), date.date());
        QCOMPARE(platform::datefmt::fromDayCount(loaded.scheduleTime).time(), time.time());
    }

    // Files as they come: what each loads as, or the conversion error.
    void badFiles_data()
    {
        // The port is loaded as written, "abc" included, and only missing or empty becomes "25". A
        // schedule with an invalid date or no time is no schedule. Only a language that is no
        // number throws; "$1" loads.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("convertError");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("schedule");
        QTest::newRow("language not a number") << QStringList{"h", "u", "p", "25", "u", "", "", "", "abc"} << true << "" << false;
        QTest::newRow("language hex") << QStringList{"h", "u", "p", "25", "u", "", "", "", "$1"} << false << "25" << false;
        QTest::newRow("schedule garbage") << QStringList{"h", "u", "p", "abc", "u", "", "", "", "0", "3x.1.2024", "31.02.2024 10:00"}
                                          << false << "abc" << false;
        QTest::newRow("three lines") << QStringList{"h", "u", "p"} << false << "25" << false;
        QTest::newRow("schedule without time") << QStringList{"h", "u", "p", "", "u", "", "", "", "0", "01.05.2030", ""}
                                               << false << "25" << false;
    }

    void badFiles()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, convertError);
        QFETCH(QString, port);
        QFETCH(bool, schedule);
        writeSettingsLines(lines, kMainWindow, path());
        if (convertError) {
            // Nothing else can be checked once loading has thrown.
            QVERIFY_THROWS_EXCEPTION(platform::ConvertError, LoadMailSettings(path()));
            return;
        }
        const MailSettings s = LoadMailSettings(path());
        QCOMPARE(s.port, port);
        QCOMPARE(s.hasSchedule(), schedule);
    }

    void garbageFileNeverCrashes()
    {
        // The fixed seed makes the 50 random files of up to 1999 bytes the same on every run. Only
        // ConvertError is caught, so any other exception or a crash fails the slot.
        QRandomGenerator rng(11);
        for (int round = 0; round < 50; ++round) {
            QByteArray bytes(int(rng.bounded(2000)), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(rng.bounded(256));
            testing::writeBytes(path(), bytes);
            try {
                LoadMailSettings(path());
            } catch (const platform::ConvertError&) {
                // a language line of nonsense: the conversion error box
            }
        }
    }

    void languageFallback_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<int>("language");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8") << 0;
        QTest::newRow("Austrian German") << QByteArray("de_AT.UTF-8") << 0;
        QTest::newRow("English") << QByteArray("en_GB.UTF-8") << 1;
        QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << 1;
    }

    void languageFallback()
    {
        QFETCH(QByteArray, locale);
        QFETCH(int, language);
        qputenv("LC_ALL", locale);
        // The language line is blank, so the language comes from LC_ALL: 0 for the German locales,
        // 1 for English and French.
        writeSettingsLines({"h", "u", "p", "25", "u", " ", " ", " ", " "}, kMainWindow, path());
        QCOMPARE(LoadMailSettings(path()).language, language);
    }

    // Ports of mail submission draw no question; another is asked about, and
    // No sends nothing rather than changing the account to port 25.
    void portCheck_data()
    {
        // Ports 25, 587 and 465, even with blanks around them, pass without a question. Any other
        // port asks a confirmation in the row's language, unless asking is off. Answering No
        // returns no port at all.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("port"); // -1: nothing to send
        const QString de = QStringLiteral("Sie verwenden eine ungewöhnliche Portnummer (Standard=25). Ist diese Nummer korrekt?");
        const QString en = QStringLiteral("You are using an unusual port number (default=25)! Is this number correct?");
        const int yes = int(MsgResult::Yes), no = int(MsgResult::No);
        QTest::newRow("25") << "25" << 0 << true << "" << yes << 25;
        QTest::newRow("25 with blanks") << " 25 " << 0 << true << "" << yes << 25;
        QTest::newRow("587") << "587" << 0 << true << "" << yes << 587;
        QTest::newRow("465") << "465" << 1 << true << "" << yes << 465;
        QTest::newRow("2525, yes") << "2525" << 0 << true << de << yes << 2525;
        QTest::newRow("2525, no") << "2525" << 0 << true << de << no << -1;
        QTest::newRow("2525, English, no") << "2525" << 1 << true << en << no << -1;
        QTest::newRow("2525, not asked") << "2525" << 0 << false << "" << yes << 2525;
    }

    void portCheck()
    {
        QFETCH(QString, field);
        QFETCH(int, language);
        QFETCH(bool, ask);
        QFETCH(QString, question);
        QFETCH(int, answer);
        QFETCH(int, port);
        ScriptedDialogs dialogs;
        // Rows with an empty question register no expectation, so they expect that no message is
        // shown.
        if (!question.isEmpty())
            dialogs.expectMessage(MsgKind::Confirmation, question, MsgResult(answer)).caption = QStringLiteral("Port");
        // value_or(-1) maps "nothing to send" to the -1 of the port column.
        QCOMPARE(checkPortBeforeSend(field, language, ask).value_or(-1), port);
        dialogs.verify();
    }

    // Letters, an empty field, a blank inside the digits and a value too large for a port all
    // throw ConvertError instead of asking.
    void portNotANumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("abc") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("2 5") << "2 5";
        QTest::newRow("too big") << "99999999999";
    }

    void portNotANumber()
    {
        QFETCH(QString, field);
        ScriptedDialogs dialogs; // no question
        // Called without the ask argument, so its default applies.
        QVERIFY_THROWS_EXCEPTION(platform::ConvertError, checkPortBeforeSend(field, 0));
    }
};

KTX_TEST_MAIN(TestMailSettings)
} // namespace tst_mail_settings

#include "tst_mail_settings.moc"
