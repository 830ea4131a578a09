// Measures the main window's commands, widgets included, on a customer file of
// realistic size (offscreen):
//   start-up to the first record shown (FormShow)
//   one next / previous step: the record in its 15 fields and its product list
//   a search that finds nothing (FindRecord) vs grep -c of the same text
// Usage: bench_kunde_window [records=500000]
#include "bench_support.h"
#include "customers/gui/kunde.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QApplication::arguments();
    const int records = args.size() > 1 ? args[1].toInt() : 500000;

    QTemporaryDir tmp;
    const QString data = bench::generateProgramFolders(tmp, records);
    if (data.isEmpty()) {
        out << "generator failed\n";
        return 1;
    }
    const QString file = data + QStringLiteral("/clients.csv");

    customers::TFormKunde window;
    window.show();
    QElapsedTimer t;
    t.start();
    window.FormShow();
    const double startMs = t.nsecsElapsed() / 1e6;
    if (window.CurrentRecord != 1 || window.ReadOnlyMode)
        qFatal("start-up did not show the first record");

    const int steps = 20000;
    t.restart();
    for (int i = 0; i < steps; ++i)
        window.Button4Click();
    const double nextUs = t.nsecsElapsed() / 1e3 / steps;
    t.restart();
    for (int i = 0; i < steps; ++i)
        window.Button2Click();
    const double previousUs = t.nsecsElapsed() / 1e3 / steps;
    if (window.CurrentRecord != 1)
        qFatal("navigation went astray");

    const QString missing = QStringLiteral("Zzyzx Nirgendwo");
    const int runs = 5;
    bench::timeCommand(QStringLiteral("grep"), {QStringLiteral("-c"), missing, file}, 1);
    const double grepMs = bench::timeCommand(QStringLiteral("grep"), {QStringLiteral("-c"), missing, file}, runs);
    const double searchMs = bench::timeMs([&] {
        if (window.FindRecord(missing, false))
            qFatal("found what is not there");
    }, runs);

    out << QStringLiteral("window, %1 records\n").arg(records);
    out << QStringLiteral("start-up to the first record: %1 ms\n").arg(startMs, 0, 'f', 1);
    out << QStringLiteral("next step:     %1 us   previous step: %2 us   (fields and product list; goal < 1000 us)\n")
               .arg(nextUs, 0, 'f', 1).arg(previousUs, 0, 'f', 1);
    out << QStringLiteral("failed search: %1 ms   grep -c: %2 ms   ratio %3 (goal <= 3)\n")
               .arg(searchMs, 0, 'f', 1).arg(grepMs, 0, 'f', 1).arg(searchMs / grepMs, 0, 'f', 2);
    window.hide();
    return 0;
}
