#pragma once
// Every test program runs with a home of its own: HOME, the XDG folders and
// the program's folder overrides point into a temporary folder that is removed
// afterwards, so no test touches the real home or /var/lib.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "test_registry.h"

namespace testing {

class IsolatedHome {
public:
    IsolatedHome();
    QString root() const { return m_dir.path(); }
    QString userDir() const;   // what folders::userAppData() returns
    QString commonDir() const; // what folders::commonAppData() returns

private:
    QTemporaryDir m_dir;
};

IsolatedHome& isolatedHome();

// Writes bytes to a file, creating folders; fails the test on error.
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// The first line a process prints, once it is there (empty when the process
// ended or `ms` passed first). For test programs started again in another
// role that say when they are ready.
QByteArray firstLineOf(QProcess& process, int ms = 60000);

// Waits, letting events through, until the condition holds; false when
// `ms` passed first.
bool waitUntil(const std::function<bool()>& condition, int ms = 60000);

// For KTX_TEST_MAIN_ROLES: root passes every permission check, so a test
// program that needs them to bind runs again as nobody, in its place (and
// returns 1 when that cannot be done); as any other user it runs the tests (-1).
int runAsNobody(int argc, char** argv);

// For KTX_TEST_MAIN_ROLES: no other role, run the tests.
inline int testsOnly(int, char**)
{
    return -1;
}

} // namespace testing

// Like QTEST_GUILESS_MAIN / QTEST_MAIN, with the home isolated before the
// application object exists, registered in the test bundle under the file's
// name (test_registry.h). `otherRole(argc, argv)` may take the run over first
// (the test program started by its own tests as a child process): it returns
// the exit code, or -1 to run the tests.
#define KTX_TEST_MAIN_ROLES(TestObject, AppClass, otherRole)                        \
    static int ktxTestMain##TestObject(int argc, char** argv)                      \
    {                                                                            \
        if (const int rc = otherRole(argc, argv); rc >= 0)                       \
            return rc;                                                           \
        testing::isolatedHome();                                                 \
        AppClass app(argc, argv);                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                 \
        TestObject tc;                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                               \
        return QTest::qExec(&tc, argc, argv);                                    \
    }                                                                            \
    static const testing::TestRegistration ktxTestRegistration##TestObject(__FILE__, \
                                                                          ktxTestMain##TestObject);
#define KTX_TEST_MAIN_IMPL(TestObject, AppClass) KTX_TEST_MAIN_ROLES(TestObject, AppClass, testing::testsOnly)
#define KTX_TEST_MAIN(TestObject) KTX_TEST_MAIN_IMPL(TestObject, QCoreApplication)
