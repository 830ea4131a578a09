#pragma once
// Every test program runs with a home of its own: HOME, the XDG folders and
// the program's folder overrides point into a temporary folder that is removed
// afterwards, so no test touches the real home or /var/lib.
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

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

} // namespace testing

// Like QTEST_GUILESS_MAIN / QTEST_MAIN, with the home isolated before the
// application object exists.
#define KTX_TEST_MAIN_IMPL(TestObject, AppClass)                  \
    int main(int argc, char** argv)                               \
    {                                                             \
        testing::isolatedHome();                                  \
        AppClass app(argc, argv);                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                  \
        TestObject tc;                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        return QTest::qExec(&tc, argc, argv);                     \
    }
#define KTX_TEST_MAIN(TestObject) KTX_TEST_MAIN_IMPL(TestObject, QCoreApplication)
