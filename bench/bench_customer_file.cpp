// Measures the customer file at realistic size against plain system tools on
// the same file in the same run:
//   load to the first record shown   vs  wc -l
//   storing one record (atomic, fsync) vs  dd conv=fsync (a durable copy)
//   peak memory                       vs  3 x file size + 60 MB
// Usage: bench_customer_file [records=500000] [work folder]
#include "customer_generator.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace {

QTextStream out(stdout);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double timeMs(F&& f, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

double timeCommand(const QString& program, const QStringList& args, int runs)
{
    return timeMs([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, args);
        p.waitForFinished(-1);
    }, runs);
}

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int records = args.size() > 1 ? args[1].toInt() : 500000;
    QTemporaryDir tmp;
    const QString folder = args.size() > 2 ? args[2] : tmp.path();
    const QString file = folder + QStringLiteral("/clients.csv");

    // Generate in a child process so its memory does not count as ours.
    if (QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_customers"),
                          {folder, QString::number(records)}) != 0) {
        out << "generator failed\n";
        return 1;
    }
    const double baseMb = peakMb();
    const double fileMb = QFileInfo(file).size() / (1024.0 * 1024.0);
    out << QStringLiteral("customer file: %1 records, %2 MB\n").arg(records).arg(fileMb, 0, 'f', 1);
    const int runs = 5;

    // Warm the page cache the same way for both sides.
    timeCommand(QStringLiteral("wc"), {QStringLiteral("-l"), file}, 1);
    const double wcMs = timeCommand(QStringLiteral("wc"), {QStringLiteral("-l"), file}, runs);

    customers::CustomerStore store;
    auto loadFirstRecord = [&] {
        store.load(file);
        const customers::CustomerFields first = customers::splitCustomerLine(store.line(1));
        if (first[customers::PosNumber].isEmpty())
            qFatal("first record missing");
    };
    // The very first load of the process (what a user waits for at start-up)
    // and the median of repeated loads.
    const double firstLoadMs = timeMs(loadFirstRecord, 1);
    const double loadMs = timeMs(loadFirstRecord, runs);

    const QString copy = folder + QStringLiteral("/copy.csv");
    const double ddMs = timeCommand(QStringLiteral("dd"),
                                    {QStringLiteral("if=") + file, QStringLiteral("of=") + copy,
                                     QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"),
                                     QStringLiteral("status=none")}, runs);
    int n = 0;
    const double storeMs = timeMs([&] {
        customers::CustomerFields f = customers::splitCustomerLine(store.line(records / 2));
        f[customers::PosName] = QStringLiteral("Geändert %1").arg(++n);
        store.replace(records / 2, customers::joinCustomerFields(f));
        store.save(file);
    }, runs);
    const double peak = peakMb();

    const double memGoal = 3 * fileMb + 60;
    out << QStringLiteral("load to first record: %1 ms (first in process: %4 ms)   wc -l: %2 ms   ratio %3 (goal <= 10)\n")
               .arg(loadMs, 0, 'f', 1).arg(wcMs, 0, 'f', 1).arg(loadMs / wcMs, 0, 'f', 2).arg(firstLoadMs, 0, 'f', 1);
    out << QStringLiteral("store one record:     %1 ms   dd conv=fsync: %2 ms   ratio %3 (goal <= 3)\n")
               .arg(storeMs, 0, 'f', 1).arg(ddMs, 0, 'f', 1).arg(storeMs / ddMs, 0, 'f', 2);
    out << QStringLiteral("peak memory:          %1 MB (process before loading: %2 MB)   goal < %3 MB\n")
               .arg(peak, 0, 'f', 1).arg(baseMb, 0, 'f', 1).arg(memGoal, 0, 'f', 1);
    return 0;
}
