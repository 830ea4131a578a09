// Measures the vCard export and import at realistic size against loading the
// customer file and dd on a file of the same size, in the same run:
//   export (load the customer file, write every card, atomically and durably)
//       vs  3 x (loading the customer file + dd conv=fsync writing as many bytes)
//   import (read every card twice, write the product files and the customer
//       file) into an empty folder
//       vs  3 x (loading the customer file + dd reading the vCard file)
//   peak memory of each, in a process of its own, vs 2 x file size + 60 MB
// Usage: bench_vcard [records=500000] [work folder]
#include "bench_support.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/vcard_import.h"
#include "customers/vcard_writer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// One step in this process: its time on the clock and its peak memory.
int runStep(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    if (args[1] == QLatin1String("--export")) {
        customers::CustomerStore store;
        store.load(args[2] + QStringLiteral("/clients.csv"));
        customers::vcard::exportCustomers(store, nullptr, args[2] + QLatin1Char('/'), args[3]);
    } else {
        customers::CustomerStore store;
        customers::vcard::CustomerImport import(args[2], store, args[3] + QLatin1Char('/'));
        import.check();
        import.run(customers::vcard::ExistingCards::Skip, args[3] + QStringLiteral("/clients.csv"));
    }
    out << bench::ms(t) << ' ' << bench::peakMb() << '\n';
    return 0;
}

struct StepResult {
    double ms = 0;
    double peakMb = 0;
};

StepResult step(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || parts.size() != 2)
        qFatal("step %s failed: %s", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    return {parts[0].toDouble(), parts[1].toDouble()};
}

double median3(const QStringList& args, StepResult* last = nullptr)
{
    std::vector<double> times;
    StepResult r;
    for (int i = 0; i < 3; ++i) {
        r = step(args);
        times.push_back(r.ms);
    }
    if (last)
        *last = r;
    return bench::median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 3 && args[1].startsWith(QLatin1String("--")))
        return runStep(args);

    const int records = args.size() > 1 ? args[1].toInt() : 500000;
    QTemporaryDir tmp;
    const QString folder = args.size() > 2 ? args[2] : tmp.path();
    const QString data = folder + QStringLiteral("/data");
    const QString customerFile = data + QStringLiteral("/clients.csv");
    if (!bench::generateFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_customers"), data,
                               records)) {
        out << "generator failed\n";
        return 1;
    }
    const double csvMb = QFileInfo(customerFile).size() / (1024.0 * 1024.0);

    // Loading the customer file, as the program does at start-up.
    bench::timeCommand(QStringLiteral("wc"), {QStringLiteral("-l"), customerFile}, 1);
    const double loadMs = bench::timeMs([&] {
        customers::CustomerStore store;
        store.load(customerFile);
    }, 5);

    const QString vcf = folder + QStringLiteral("/customers.vcf");
    StepResult exported;
    const double exportMs = median3({QStringLiteral("--export"), data, vcf}, &exported);
    const double vcfMb = QFileInfo(vcf).size() / (1024.0 * 1024.0);

    const QString copy = folder + QStringLiteral("/copy.vcf");
    const double ddWriteMs = bench::timeCommand(QStringLiteral("dd"),
                                                {QStringLiteral("if=") + vcf, QStringLiteral("of=") + copy,
                                                 QStringLiteral("bs=1M"), QStringLiteral("conv=fsync"),
                                                 QStringLiteral("status=none")}, 5);
    const double ddReadMs = bench::timeCommand(QStringLiteral("dd"),
                                               {QStringLiteral("if=") + vcf, QStringLiteral("of=/dev/null"),
                                                QStringLiteral("bs=1M"), QStringLiteral("status=none")}, 5);
    QFile::remove(copy);

    std::vector<double> importTimes;
    StepResult imported;
    for (int i = 0; i < 3; ++i) {
        const QString into = folder + QStringLiteral("/import%1").arg(i);
        QDir().mkpath(into);
        imported = step({QStringLiteral("--import"), vcf, into});
        importTimes.push_back(imported.ms);
        QDir(into).removeRecursively();
    }
    const double importMs = bench::median(importTimes);

    const double exportGoal = 3 * (loadMs + ddWriteMs);
    const double importGoal = 3 * (loadMs + ddReadMs);
    out << QStringLiteral("customer file: %1 records, %2 MB; vCard file: %3 MB\n")
               .arg(records).arg(csvMb, 0, 'f', 1).arg(vcfMb, 0, 'f', 1);
    out << QStringLiteral("load customer file: %1 ms   dd write (fsync) of the vCard size: %2 ms   "
                          "dd read of the vCard file: %3 ms\n")
               .arg(loadMs, 0, 'f', 1).arg(ddWriteMs, 0, 'f', 1).arg(ddReadMs, 0, 'f', 1);
    out << QStringLiteral("export: %1 ms   goal <= %2 ms (3 x (load + dd write))   ratio %3\n")
               .arg(exportMs, 0, 'f', 1).arg(exportGoal, 0, 'f', 1).arg(exportMs / (loadMs + ddWriteMs), 0, 'f', 2);
    out << QStringLiteral("import: %1 ms   goal <= %2 ms (3 x (load + dd read))   ratio %3\n")
               .arg(importMs, 0, 'f', 1).arg(importGoal, 0, 'f', 1).arg(importMs / (loadMs + ddReadMs), 0, 'f', 2);
    out << QStringLiteral("peak memory: export %1 MB, import %2 MB   goal < %3 MB (2 x customer file + 60), "
                          "< %4 MB (2 x vCard file + 60)\n")
               .arg(exported.peakMb, 0, 'f', 1).arg(imported.peakMb, 0, 'f', 1)
               .arg(2 * csvMb + 60, 0, 'f', 1).arg(2 * vcfMb + 60, 0, 'f', 1);
    return 0;
}
