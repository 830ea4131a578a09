// Measures the customer list window and the mailing list builder on a customer
// file of realistic size (offscreen), against system tools on the same file in
// the same run:
//   opening the list (rows filled, model ready, first rows painted)
//   the first header click by name, by ZIP and by date  vs  sort -t ';' -k<field>
//   peak memory with the main window and the list open  vs  3 x file size + 60 MB
//   the builder, criteria 0, 1 and 3 (criterion 0 vs cut -d ';' -f 4,5,7)
// Usage: bench_liste_window [records=500000]
#include "bench_support.h"
#include "customers/gui/kunde.h"
#include "listing/customer_list_sort.h"
#include "listing/gui/liste_window.h"
#include "mailing/mailing_list_builder.h"
#include "platform/date_format.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

using bench::ms;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    const int records = args.size() > 1 ? args[1].toInt() : 500000;

    QTemporaryDir tmp;
    // One product file every 50 customers: 10 000 for half a million.
    const QString data = bench::generateProgramFolders(tmp, records);
    if (data.isEmpty()) {
        out << "generator failed\n";
        return 1;
    }
    const QString file = data + QStringLiteral("/clients.csv");
    // The generated dates are German ones.
    platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
    const double fileMb = QFileInfo(file).size() / (1024.0 * 1024.0);
    const int productFiles = QDir(data).entryList({QStringLiteral("*product.dat")}, QDir::Files).size();
    out << QStringLiteral("customer file: %1 records, %2 MB, %3 product files; locale for the tools: %4\n")
               .arg(records).arg(fileMb, 0, 'f', 1).arg(productFiles)
               .arg(QString::fromLocal8Bit(qgetenv("LC_ALL").isEmpty() ? qgetenv("LANG") : qgetenv("LC_ALL")));

    customers::TFormKunde main;
    main.show();
    main.FormShow();
    listing::TFormListe list(&main);
    main.FormListe = &list;
    const double mainMb = bench::peakMb();

    // Opening: what Liste1Click does up to the first painted rows.
    QElapsedTimer t;
    t.start();
    const double cpuBefore = bench::cpuMs();
    main.FillCustomerList();
    const double fillMs = ms(t);
    list.Sprache = main.Sprache;
    list.DataPfad = main.Paths.dataFolder;
    list.show();
    const double shownMs = ms(t);
    list.grab(); // paints the window with its first rows
    const double openMs = ms(t);
    const double openCpuMs = bench::cpuMs() - cpuBefore;
    if (list.Rows.rowCount() != records)
        qFatal("the list holds %lld rows", qlonglong(list.Rows.rowCount()));

    // First clicks by name, ZIP and date, each from file order, against GNU sort.
    struct Column {
        const char* what;
        int column;
    };
    const Column columns[] = {{"name (text)", 4}, {"ZIP (integer)", 11}, {"date (date)", 2}};
    const int runs = 3;
    QStringList lines;
    for (const Column& c : columns) {
        const QString key = QStringLiteral("-k%1").arg(c.column);
        bench::timeCommand(QStringLiteral("sort"), {QStringLiteral("-t"), QStringLiteral(";"), key, file}, 1);
        const double sortMs =
            bench::timeCommand(QStringLiteral("sort"), {QStringLiteral("-t"), QStringLiteral(";"), key, file}, runs);
        std::vector<double> ours;
        for (int r = 0; r < runs; ++r) {
            list.FormShow(); // file order again, the next click ascends
            std::vector<qint32> fileOrder(size_t(list.Rows.rowCount()));
            for (size_t i = 0; i < fileOrder.size(); ++i)
                fileOrder[i] = qint32(i + 1);
            list.Rows.setOrder(std::move(fileOrder));
            listing::LastSortColumn = 0;
            t.restart();
            list.MyListColumnClick(c.column);
            list.grab();
            ours.push_back(ms(t));
        }
        const double first = ours.front();
        const double median = bench::median(ours);
        lines << QStringLiteral("first click by %1: %2 ms (median of %3: %4 ms)   sort -t ';' %5: %6 ms   ratio %7 (goal <= 2)")
                     .arg(QLatin1String(c.what)).arg(first, 0, 'f', 1).arg(runs).arg(median, 0, 'f', 1).arg(key)
                     .arg(sortMs, 0, 'f', 1).arg(median / sortMs, 0, 'f', 2);
    }
    const double peak = bench::peakMb();
    list.hide();
    list.clearRows();

    // The builder, as the main window runs it after the criteria dialog.
    mailing::MailingListRequest request;
    request.customerFile = file;
    request.dataFolder = main.Paths.dataFolder;
    request.listFile = tmp.path() + QStringLiteral("/amdata/sendlist.csv");
    request.today = QDate(2024, 3, 14);
    const QString cut = QStringLiteral("cut");
    const QStringList cutArgs{QStringLiteral("-d"), QStringLiteral(";"), QStringLiteral("-f"), QStringLiteral("4,5,7"), file};
    bench::timeCommand(cut, cutArgs, 1);
    const double cutMs = bench::timeCommand(cut, cutArgs, runs);
    QStringList builderLines;
    double allMs = 0;
    for (const int criterion : {0, 1, 3}) {
        request.criterion = criterion;
        request.product = criterion == 3 ? QStringLiteral("A-102") : QString();
        mailing::BuildResult result;
        const double buildMs = bench::timeMs([&] { result = mailing::buildMailingList(request); }, runs);
        if (criterion == 0)
            allMs = buildMs;
        builderLines << QStringLiteral("builder, criterion %1: %2 ms, %3 rows, sendlist.csv %4 MB")
                            .arg(criterion).arg(buildMs, 0, 'f', 1).arg(result.rows)
                            .arg(QFileInfo(request.listFile).size() / (1024.0 * 1024.0), 0, 'f', 1);
    }

    out << QStringLiteral("opening the list (fill, model, first rows painted): %1 ms (goal < 500 ms); "
                          "CPU %2 ms; filled after %3 ms, shown after %4 ms\n")
               .arg(openMs, 0, 'f', 1).arg(openCpuMs, 0, 'f', 1).arg(fillMs, 0, 'f', 1).arg(shownMs, 0, 'f', 1);
    for (const QString& l : lines)
        out << l << '\n';
    out << QStringLiteral("peak memory, main window and sorted list open: %1 MB (main window alone: %2 MB)   goal < %3 MB\n")
               .arg(peak, 0, 'f', 1).arg(mainMb, 0, 'f', 1).arg(3 * fileMb + 60, 0, 'f', 1);
    for (const QString& l : builderLines)
        out << l << '\n';
    out << QStringLiteral("builder criterion 0 vs cut -d ';' -f 4,5,7: %1 ms vs %2 ms   ratio %3 (goal <= 3)\n")
               .arg(allMs, 0, 'f', 1).arg(cutMs, 0, 'f', 1).arg(allMs / cutMs, 0, 'f', 2);
    main.hide();
    return 0;
}
