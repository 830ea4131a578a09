// The mail settings in the all-users folder, shared by real user accounts of
// one group: the set-up the README describes (a group, a set-group-ID folder
// writable by it). Creates the accounts itself, so it runs as root only (as
// in CI) and is skipped otherwise. The program's work runs in a child process
// of this test program under each user's own ids.
#include "test_env.h"

#include "app/main_settings.h"
#include "common/data_paths.h"
#include "mailing/mail_settings.h"
#include "platform/app_folders.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_shared_settings {

namespace {

// An account made for the test: its name with the uid and primary gid from the password database.
struct Account {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// True only when the tool ends normally with code 0 within 60 seconds; its output goes straight to
// this test's output.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The stat record of a path, for the owner, group and mode checks below.
struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// What the child's work came to: "host=...;language=..." or "error=...".
QString settingsSummary()
{
    // Loads the mail settings as the child's current account sees them and reports the host and
    // language.
    const mailing::MailSettings s = mailing::LoadMailSettings();
    return QStringLiteral("host=%1;language=%2").arg(s.host).arg(s.language);
}

} // namespace

class SharedSettingsTest : public QObject {
    Q_OBJECT

    QString m_group;
    QList<Account> m_accounts;
    QTemporaryDir m_base;

    // Runs this test program's childWork as the account; its summary line.
    QString runAs(const Account& who, const QString& action)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child reads its action and both folders from these variables; its temporary files go
        // to the shared sticky tmp folder the test made.
        env.insert(QStringLiteral("KTX_SHARED_ACTION"), action);
        env.insert(QStringLiteral("KTX_SHARED_COMMON"), m_base.filePath(QStringLiteral("common")));
        env.insert(QStringLiteral("KTX_SHARED_USER"), m_base.filePath(who.name));
        env.insert(QStringLiteral("TMPDIR"), m_base.filePath(QStringLiteral("tmp")));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // setpriv sets the real and effective ids to the account and loads its supplementary
        // groups, so membership of m_group takes effect; the copied program runs only its
        // childWork slot.
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=%1").arg(who.uid), QStringLiteral("--regid=%1").arg(who.gid),
                     QStringLiteral("--init-groups"), m_base.filePath(QStringLiteral("tst_shared_settings")),
                     QStringLiteral("childWork")});
        // A timeout or non-zero exit gives "child failed"; otherwise the answer is the line
        // childWork printed after "RESULT ".
        if (!child.waitForFinished(120000) || child.exitCode() != 0)
            return QStringLiteral("child failed");
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("RESULT "))
                return QString::fromUtf8(line.mid(7));
        return QStringLiteral("no result");
    }

    bool createAccount(const QString& name, bool inGroup)
    {
        // A system account with no home folder and no login shell; only accounts made with inGroup
        // get m_group as a supplementary group.
        QStringList args{QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                         QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin")};
        if (inGroup)
            args << QStringLiteral("--groups") << m_group;
        if (!run(QStringLiteral("useradd"), args << name))
            return false;
        const passwd* pw = ::getpwnam(name.toLocal8Bit().constData());
        if (!pw)
            return false;
        // Accounts are kept in creation order, which the test relies on to take anna, ben and carl
        // by index, and cleanupTestCase deletes them.
        m_accounts.append({name, pw->pw_uid, pw->pw_gid});
        return true;
    }

private slots:
    void childWork()
    {
        const QString action = qEnvironmentVariable("KTX_SHARED_ACTION");
        // When the test runner calls this slot directly there is no action and it skips; only
        // runAs sets KTX_SHARED_ACTION.
        if (action.isEmpty())
            QSKIP("runs only as the child of twoUsersOfTheGroupShareTheAccount");
        // The folders are set to the paths the parent made before any settings code runs.
        platform::folders::setCommonAppData(qEnvironmentVariable("KTX_SHARED_COMMON"));
        platform::folders::setUserAppData(qEnvironmentVariable("KTX_SHARED_USER"));
        QString result;
        try {
            if (action == QLatin1String("start")) {
                // The customer window's first start: folders, then its settings lines.
                const common::DataPaths paths = common::DataPaths::current();
                const QString error = common::ensureFolder(paths.mailDataFolder);
                if (!error.isEmpty())
                    throw platform::AppError(error);
                app::MainSettings main;
                app::ReadMainSettings(main);
                main.uiLanguage = 1;
                // Writing the main settings with uiLanguage 1 is what the later summaries report
                // as language=1.
                app::WriteMainSettings(main);
            } else if (action.startsWith(QLatin1String("save:"))) {
                // The mail window: load, change the host, save (which reads the file again).
                mailing::MailSettings s = mailing::LoadMailSettings();
                s.host = action.mid(5);
                // The action "read" matches neither branch and only reports the summary.
                mailing::SaveMailSettings(s);
            }
            result = settingsSummary();
        } catch (const platform::AppError& e) {
            // A failure in the program's work becomes an "error=" result instead of failing the
            // child, so the parent can expect it for carl.
            result = QStringLiteral("error=") + e.message();
        }
        // The parent looks for this line on the child's standard output.
        printf("RESULT %s\n", qPrintable(result));
    }

    void twoUsersOfTheGroupShareTheAccount()
    {
        if (::geteuid() != 0)
            QSKIP("creates user accounts: runs as root only");
        for (const char* tool : {"setpriv", "useradd", "groupadd", "userdel", "groupdel"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()
                && !QFile::exists(QStringLiteral("/usr/sbin/") + QLatin1String(tool)))
                QSKIP("user account tools are missing");

        // Group and account names end in this process id, so they differ from those of any other
        // run.
        const QString id = QString::number(::getpid());
        m_group = QStringLiteral("ktxmail") + id;
        QVERIFY(run(QStringLiteral("groupadd"), {QStringLiteral("--system"), m_group}));
        const group* gr = ::getgrnam(m_group.toLocal8Bit().constData());
        QVERIFY(gr);
        const gid_t shared = gr->gr_gid;
        QVERIFY(createAccount(QStringLiteral("ktxanna") + id, true));
        QVERIFY(createAccount(QStringLiteral("ktxben") + id, true));
        QVERIFY(createAccount(QStringLiteral("ktxcarl") + id, false)); // not in the group
        const Account anna = m_accounts[0], ben = m_accounts[1], carl = m_accounts[2];

        // The base may be reached by everyone; each user has a per-user folder
        // of their own; the all-users folder belongs to the group, set-group-ID.
        QVERIFY(m_base.isValid());
        // QTemporaryDir makes the base private to root; 0755 lets the test accounts reach their
        // folders and the program inside.
        QCOMPARE(::chmod(QFile::encodeName(m_base.path()).constData(), 0755), 0);
        const QString tmp = m_base.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(tmp));
        // World-writable with the sticky bit, as a temporary folder is.
        QCOMPARE(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
        for (const Account& a : std::as_const(m_accounts)) {
            const QByteArray home = QFile::encodeName(m_base.filePath(a.name));
            // Each per-user folder is private to its account.
            QCOMPARE(::mkdir(home.constData(), 0700), 0);
            QCOMPARE(::chown(home.constData(), a.uid, a.gid), 0);
        }
        const QString common = m_base.filePath(QStringLiteral("common"));
        QVERIFY(QDir().mkdir(common));
        // Owned by root and the shared group with mode 02770: the group may read, write and enter,
        // and set-group-ID makes new entries take the shared group.
        QCOMPARE(::chown(QFile::encodeName(common).constData(), 0, shared), 0);
        QCOMPARE(::chmod(QFile::encodeName(common).constData(), 02770), 0);
        const QString program = m_base.filePath(QStringLiteral("tst_shared_settings"));
        // The accounts run a copy of this test program placed where they can reach and execute it.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0755), 0);

        // Anna starts first: the mail data folder and the settings file come into being.
        QCOMPARE(runAs(anna, QStringLiteral("start")), QStringLiteral("host=;language=1"));
        const QString amdata = common + QStringLiteral("/amdata");
        const QString ini = amdata + QStringLiteral("/duvoruza.ini");
        const struct stat folder = statOf(amdata);
        QCOMPARE(folder.st_gid, shared);
        // The amdata folder Anna's start created has the shared group, and its mode keeps
        // set-group-ID and group read, write and enter.
        QCOMPARE(folder.st_mode & 02070, mode_t(02070));
        struct stat file = statOf(ini);
        QCOMPARE(file.st_uid, anna.uid);
        QCOMPARE(file.st_gid, shared);
        // The file is Anna's but in the shared group, with 0660 so other group members can write
        // it.
        QCOMPARE(file.st_mode & 07777, mode_t(0660));

        // Ben reads Anna's settings and saves over them; Anna saves over Ben's.
        QCOMPARE(runAs(ben, QStringLiteral("save:smtp.ben.example")),
                 QStringLiteral("host=smtp.ben.example;language=1"));
        file = statOf(ini);
        // After Ben's save the file is Ben's, so saving replaces the file, and it still has the
        // shared group and 0660.
        QCOMPARE(file.st_uid, ben.uid);
        QCOMPARE(file.st_gid, shared);
        QCOMPARE(file.st_mode & 07777, mode_t(0660));
        QCOMPARE(runAs(anna, QStringLiteral("save:smtp.anna.example")),
                 QStringLiteral("host=smtp.anna.example;language=1"));
        QCOMPARE(runAs(ben, QStringLiteral("read")), QStringLiteral("host=smtp.anna.example;language=1"));

        // Nobody outside the group reads the account.
        const QString carlReads = runAs(carl, QStringLiteral("read"));
        // Carl, outside the group, either sees no host or gets an error; either way he does not
        // get Anna's host.
        QVERIFY2(carlReads.startsWith(QLatin1String("host=;")) || carlReads.startsWith(QLatin1String("error=")),
                 qPrintable(carlReads));
        // Carl's save fails, and Anna's next read shows her host unchanged.
        QVERIFY(runAs(carl, QStringLiteral("save:evil.example")).startsWith(QLatin1String("error=")));
        QCOMPARE(runAs(anna, QStringLiteral("read")), QStringLiteral("host=smtp.anna.example;language=1"));
    }

    void cleanupTestCase()
    {
        // Deletes the accounts and the group even when the test stopped partway; an empty m_group
        // means no group was made.
        for (const Account& a : std::as_const(m_accounts))
            run(QStringLiteral("userdel"), {a.name});
        if (!m_group.isEmpty())
            run(QStringLiteral("groupdel"), {m_group});
    }
};

KTX_TEST_MAIN(SharedSettingsTest)
} // namespace tst_shared_settings

#include "tst_shared_settings.moc"
