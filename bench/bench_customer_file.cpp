// Measures the customer file at realistic size against plain system tools on
// the same file in the same run:
//   load to the first record shown   vs  wc -l
//   storing one record (atomic, fsync) vs  dd conv=fsync (a durable copy)
//   peak memory                       vs  3 x file size + 60 MB
//   a search that finds nothing        vs  grep -c of the same text
//   one next/previous step (record and its product file, no widgets)
// Usage: bench_customer_file [records=500000] [work folder] [ansi|utf8]
// (utf8: the file as a Linux editor saves it, UTF-8 without a mark)
#include "bench_support.h"
#include "customer_generator.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/product_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);
using bench::peakMb;
using bench::timeCommand;
using bench::timeMs;

// Microseconds per step of walking `steps` records forward and back again:
// the record's line split into its fields and its product file looked up and
// read, as the editor shows a record (without the widgets).
double navigationStepUs(const customers::CustomerStore& store, const QString& folder, qsizetype from, int steps)
{
    qsizetype products = 0;
    QElapsedTimer t;
    t.start();
    auto show = [&](qsizetype index) {
        const customers::CustomerFields f = customers::splitCustomerLine(store.line(index));
        if (const auto lines = customers::readProductFile(folder + QLatin1Char('/'), f[customers::PosNumber]))
            products += lines->size();
    };
    for (int i = 1; i <= steps; ++i)
        show(from + i);
    for (int i = steps - 1; i >= 0; --i)
        show(from + i);
    const double us = t.nsecsElapsed() / 1e3 / (2.0 * steps);
    if (products == 0)
        qFatal("no product file was read");
    return us;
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
    if (!bench::generateFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_customers"), folder,
                               records)) {
        out << "generator failed\n";
        return 1;
    }
    const bool utf8 = args.size() > 3 && args[3] == QLatin1String("utf8");
    // Converted by iconv, so that its memory does not count as ours either.
    if (utf8 && (QProcess::execute(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"),
                                                              QStringLiteral("-t"), QStringLiteral("UTF-8"), file,
                                                              QStringLiteral("-o"), file + QStringLiteral(".utf8")})
                     != 0
                 || !QFile::remove(file) || !QFile::rename(file + QStringLiteral(".utf8"), file))) {
        out << "iconv failed\n";
        return 1;
    }
    const double baseMb = peakMb();
    const double fileMb = QFileInfo(file).size() / (1024.0 * 1024.0);
    out << QStringLiteral("customer file: %1 records, %2 MB, %3\n")
               .arg(records)
               .arg(fileMb, 0, 'f', 1)
               .arg(utf8 ? QStringLiteral("UTF-8 without a mark") : QStringLiteral("Windows-1252"));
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

    // The worst search: nothing found, every line looked at.
    const QString missing = QStringLiteral("Zzyzx Nirgendwo");
    timeCommand(QStringLiteral("grep"), {QStringLiteral("-c"), missing, file}, 1);
    const double grepMs = timeCommand(QStringLiteral("grep"), {QStringLiteral("-c"), missing, file}, runs);
    const double searchMs = timeMs([&] {
        if (store.find(missing, 1) >= 0)
            qFatal("found what is not there");
    }, runs);
    const double stepUs = navigationStepUs(store, folder, records / 3, 20000);

    const double memGoal = 3 * fileMb + 60;
    out << QStringLiteral("load to first record: %1 ms (first in process: %4 ms)   wc -l: %2 ms   ratio %3 (goal <= 10)\n")
               .arg(loadMs, 0, 'f', 1).arg(wcMs, 0, 'f', 1).arg(loadMs / wcMs, 0, 'f', 2).arg(firstLoadMs, 0, 'f', 1);
    out << QStringLiteral("store one record:     %1 ms   dd conv=fsync: %2 ms   ratio %3 (goal <= 3)\n")
               .arg(storeMs, 0, 'f', 1).arg(ddMs, 0, 'f', 1).arg(storeMs / ddMs, 0, 'f', 2);
    out << QStringLiteral("failed search:        %1 ms   grep -c: %2 ms   ratio %3 (goal <= 3)\n")
               .arg(searchMs, 0, 'f', 1).arg(grepMs, 0, 'f', 1).arg(searchMs / grepMs, 0, 'f', 2);
    out << QStringLiteral("next/previous step:   %1 us (record and product file, no widgets)   goal < 1000 us\n")
               .arg(stepUs, 0, 'f', 1);
    out << QStringLiteral("peak memory:          %1 MB (process before loading: %2 MB)   goal < %3 MB\n")
               .arg(peak, 0, 'f', 1).arg(baseMb, 0, 'f', 1).arg(memGoal, 0, 'f', 1);
    return 0;
}
