// Every kept fuzz input through its target's check: the seeds in
// fuzz/corpus/<target>/ and the inputs of faults the fuzzing found (and that
// were fixed) in fuzz/regressions/<target>/.
#include "fuzz_checks.h"
#include "test_env.h"

#include <QDir>

namespace tst_fuzz_inputs {

namespace tst_fuzz_inputs {

class FuzzInputsTest : public QObject {
    Q_OBJECT

private slots:
    // Adds one data row per kept file, for each target and each of its corpus and regressions
    // folders, with files in name order. The tag kind/target/file names the input when it fails.
    void inputs_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        int count = 0;
        for (const fuzz::Target& t : fuzz::targets()) {
            for (const char* kind : {"corpus", "regressions"}) {
                const QDir dir(QStringLiteral(KTX_FUZZ_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(t.name)));
                for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                    QTest::addRow("%s/%s/%s", kind, t.name, qPrintable(name)) << QString::fromLatin1(t.name)
                                                                           << dir.filePath(name);
                    ++count;
                }
            }
        }
        // Zero rows would pass silently, for example with a wrong KTX_FUZZ_DIR, so an empty set
        // counts as a failure.
        if (count == 0)
            QTest::qFail("no kept fuzz inputs found", __FILE__, __LINE__);
    }

    void inputs()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        // Only the target's name travels in the data column, so the target is looked up again
        // here.
        const fuzz::Target* t = fuzz::findTarget(target);
        QVERIFY(t);
        const QByteArray bytes = testing::readBytes(file);
        // A fuzz::Failure thrown by the check becomes a test failure carrying its message; other
        // exceptions are not caught here.
        try {
            t->check(bytes);
        } catch (const fuzz::Failure& failure) {
            QFAIL(failure.what());
        }
    }
};

KTX_TEST_MAIN(FuzzInputsTest)
} // namespace tst_fuzz_inputs

} // namespace tst_fuzz_inputs

#include "tst_fuzz_inputs.moc"
