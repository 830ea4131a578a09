// Measures the printouts into PDF files (offscreen, no display needed):
//   the customer list of all records (landscape table pages),
//   the address blocks of the first N records (12 to a page),
//   as the anchor, QPdfWriter alone writing as many pages with one line of
//   text each,
// each in a child process of its own: time, pages, pages per second, and peak
// memory, also what the run added to the memory it had after loading the file.
// A smaller run of each shows whether memory grows with the pages.
// Usage: bench_printing [records=500000] [blocks=10000]
#include "bench_support.h"
#include "customers/customer_store.h"
#include "listing/address_printout.h"
#include "listing/customer_file_list_source.h"
#include "listing/list_printout.h"
#include "platform/gui/print_targets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * 4096 / (1024.0 * 1024.0);
}

// The first rows of a list.
class FirstRows final : public listing::ListPrintSource {
public:
    FirstRows(const listing::ListPrintSource& source, qsizetype rows)
        : m_source(source)
        , m_rows(std::min(rows, source.rowCount()))
    {
    }
    int columnCount() const override { return m_source.columnCount(); }
    QString columnCaption(int c) const override { return m_source.columnCaption(c); }
    int columnWidth(int c) const override { return m_source.columnWidth(c); }
    qsizetype rowCount() const override { return m_rows; }
    QString cellText(qsizetype r, int c) const override { return m_source.cellText(r, c); }

private:
    const listing::ListPrintSource& m_source;
    qsizetype m_rows;
};

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One measurement; prints "ms pages peakMb addedMb cpuSeconds".
int child(const QStringList& args)
{
    const QString kind = args[0];
    const QString pdf = args[1];
    customers::CustomerStore store;
    if (kind != QLatin1String("anchor"))
        store.load(args[2]);
    const double base = residentMb();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer t;
    t.start();
    int pages = 0;
    if (kind == QLatin1String("list")) {
        platform::PdfFileTarget target(pdf);
        const listing::CustomerFileListSource all(store, 0);
        const FirstRows source(all, args[3].toLongLong());
        pages = listing::PrintListView(target, source, QStringLiteral("Kundenliste"));
    } else if (kind == QLatin1String("addresses")) {
        platform::PdfFileTarget target(pdf);
        const qsizetype blocks = args[3].toLongLong();
        pages = listing::PrintAddressBlocks(target, {&store, {1, blocks}, listing::AddressLayout::German, {}}).pages;
    } else {
        pages = args[2].toInt();
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Serif"), 10));
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                writer.newPage();
            painter.drawText(400, 400, QStringLiteral("Page %1").arg(p));
        }
    }
    const double ms = t.nsecsElapsed() / 1e6;
    QTextStream(stdout) << ms << ' ' << pages << ' ' << bench::peakMb() << ' ' << bench::peakMb() - base << ' '
                        << cpuSeconds() - cpuBefore << '\n';
    return 0;
}

struct Figures {
    double ms = 0;
    int pages = 0;
    double peakMb = 0;
    double addedMb = 0;
    double cpu = 0;
    qint64 pdfBytes = 0;
};

Figures measure(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() < 5)
        return {};
    return {f[0].toDouble(), f[1].toInt(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), QFileInfo(args[1]).size()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--child"))
        return child(args.mid(1));

    QTextStream out(stdout);
    const int records = args.size() > 0 ? args[0].toInt() : 500000;
    const int blocks = args.size() > 1 ? args[1].toInt() : 10000;
    QTemporaryDir tmp;
    if (!bench::generateFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_customers"), tmp.path(),
                               records)) {
        out << "generator failed\n";
        return 1;
    }
    const QString file = tmp.filePath(QStringLiteral("clients.csv"));
    const QString pdf = tmp.filePath(QStringLiteral("out.pdf"));

    auto report = [&](const QString& what, const Figures& f, const Figures* anchor = nullptr) {
        out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << QString::number(f.ms / 1000, 'f', 2)
            << " s (CPU " << QString::number(f.cpu, 'f', 2) << " s)  " << f.pages << " pages  "
            << QString::number(f.pages / (f.ms / 1000), 'f', 0) << " pages/s  peak " << QString::number(f.peakMb, 'f', 0)
            << " MB (+" << QString::number(f.addedMb, 'f', 0) << " MB while printing)  PDF "
            << QString::number(f.pdfBytes / 1e6, 'f', 1) << " MB";
        if (anchor && anchor->ms > 0)
            out << "  = " << QString::number(f.ms / anchor->ms, 'f', 2) << " x the anchor (CPU "
                << QString::number(f.cpu / anchor->cpu, 'f', 2) << " x)";
        out << Qt::endl;
    };

    const Figures blocksSmall = measure({"addresses", pdf, file, QString::number(blocks / 10)});
    report(QStringLiteral("%1 address blocks").arg(blocks / 10), blocksSmall);
    const Figures blocksRun = measure({"addresses", pdf, file, QString::number(blocks)});
    const Figures blocksAnchor = measure({"anchor", pdf, QString::number(blocksRun.pages)});
    report(QStringLiteral("anchor: QPdfWriter, %1 pages of one line").arg(blocksRun.pages), blocksAnchor);
    report(QStringLiteral("%1 address blocks").arg(blocks), blocksRun, &blocksAnchor);

    const Figures listSmall = measure({"list", pdf, file, QString::number(records / 10)});
    report(QStringLiteral("customer list, first %1 records").arg(records / 10), listSmall);
    const Figures listRun = measure({"list", pdf, file, QString::number(records)});
    const Figures listAnchor = measure({"anchor", pdf, QString::number(listRun.pages)});
    report(QStringLiteral("anchor: QPdfWriter, %1 pages of one line").arg(listRun.pages), listAnchor);
    report(QStringLiteral("customer list of %1 records").arg(records), listRun, &listAnchor);
    return 0;
}
