// Measures the recipient list editor on a generated list of realistic size
// (offscreen), against GNU sort on the same file in the same run:
//   loading the list into the editor (first rows painted)
//   the first header click by name  vs  sort -t ';' -k1,1 -f
//   the reversed view (the second click), saving
//   importing a CSV of as many lines (file into the text editor, then the import)
//   one paint of the full table view
//   peak memory of the editor's own steps (load, sorts, save)  vs  3 x file size + 60 MB,
//   and on its own the import window's step (its text view keeps the CSV's bytes)
// Usage: bench_recipients_window [rows=100000]
#include "bench_support.h"
#include "platform/dialogs.h"
#include "recipients/csv_import.h"
#include "recipients/gui/form_grid.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/line_number_editor.h"
#include "recipients/gui/recipient_table_model.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

using bench::ms;

const char* const kNames[] = {"Müller", "Schäfer", "Özdemir", "Weiß", "Bauer", "zimmermann", "Übel",
                              "Krüger", "adam", "Straße", "Böhm", "Hoffmann", "Jäger", "Löw"};
const char* const kFirst[] = {"Jürgen", "Anna", "Björn", "Käthe", "Zoë", "Hans", "Sören", "Marie"};

// The list (';', editor shape) and the CSV (',' with quoted fields) written
// in chunks, so their text never sits in this process whole.
void writeFiles(const QString& list, const QString& csv, int rows)
{
    QFile a(list), b(csv);
    if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
        qFatal("cannot write the test files");
    QRandomGenerator random(42);
    QByteArray chunkA, chunkB;
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = QByteArray(kNames[random.bounded(14)]) + QByteArray::number(random.bounded(100000));
        const QByteArray first = kFirst[random.bounded(8)];
        const QByteArray mail = "r" + QByteArray::number(i) + "@example.com";
        chunkA += name + ';' + first + ';' + mail + ";Angebot für Sie;default;;/home/büro/anhang.pdf;;;;;;;;;\r\n";
        chunkB += '"' + name + ", " + first + "\"," + first + ',' + mail + ",\"Angebot \"\"Frühling\"\"\",,,\r\n";
        if (chunkA.size() > (1 << 20)) {
            a.write(chunkA);
            b.write(chunkB);
            chunkA.clear();
            chunkB.clear();
        }
    }
    a.write(chunkA);
    b.write(chunkB);
}

// Answers the file dialogs of the import window with one file.
class FixedFileDialogs : public platform::UnattendedDialogs {
public:
    QString file;
    std::optional<QString> openFile(const platform::FileDialogRequest&) override { return file; }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    const int rows = args.size() > 1 ? args[1].toInt() : 100000;

    QTemporaryDir tmp;
    const QString list = tmp.path() + QStringLiteral("/list.csv");
    const QString csv = tmp.path() + QStringLiteral("/import.csv");
    writeFiles(list, csv, rows);
    const double fileMb = QFileInfo(list).size() / (1024.0 * 1024.0);
    out << QStringLiteral("recipient list: %1 rows, %2 MB; import CSV %3 MB; locale for sort: %4\n")
               .arg(rows).arg(fileMb, 0, 'f', 1).arg(QFileInfo(csv).size() / (1024.0 * 1024.0), 0, 'f', 1)
               .arg(QString::fromLocal8Bit(qgetenv("LC_ALL").isEmpty() ? qgetenv("LANG") : qgetenv("LC_ALL")));
    FixedFileDialogs dialogs;
    platform::setDialogService(&dialogs);

    recipients::TFormGrid grid;
    grid.resize(1000, 700);
    grid.DataPath = tmp.path() + QLatin1Char('/');
    grid.FItems = list;
    const double baseMb = bench::peakMb();

    QElapsedTimer t;
    t.start();
    grid.show();
    grid.grab();
    const double loadMs = ms(t);
    const double loadMb = bench::peakMb();
    if (grid.Table.rowCount() != rows + 1)
        qFatal("the table holds %d rows", grid.Table.rowCount());

    // The first click by name, against GNU sort on the same file.
    const QStringList sortArgs{QStringLiteral("-t"), QStringLiteral(";"), QStringLiteral("-k1,1"),
                               QStringLiteral("-f"), list};
    bench::timeCommand(QStringLiteral("sort"), sortArgs, 1);
    const double gnuMs = bench::timeCommand(QStringLiteral("sort"), sortArgs, 3);
    t.restart();
    grid.StringGrid1MouseDown(1, true, true);
    grid.grab();
    const double sortMs = ms(t);
    const double sortMb = bench::peakMb();
    const QString firstName = grid.Table.cell(1, 1);

    t.restart();
    grid.StringGrid1MouseDown(1, true, true);
    grid.grab();
    const double reverseMs = ms(t);
    if (!grid.Sort.reversed || grid.Table.cell(1, rows) != firstName)
        qFatal("the reversed view is not the sort reversed");

    const double paintMs = bench::timeMs([&] { grid.StringGrid1->viewport()->grab(); }, 9);

    t.restart();
    const bool saved = grid.Save();
    const double saveMs = ms(t);
    const double saveMb = bench::peakMb();
    if (!saved)
        qFatal("the save failed");
    const double editorPeak = saveMb; // load, sort, reversed view and save are done

    // A column whose cells are all the same: the rows' whole content decides (measured
    // after the save, so its own memory shows apart from the steps above).
    t.restart();
    grid.StringGrid1MouseDown(4, true, true);
    const double equalMs = ms(t);
    const double equalMb = bench::peakMb();
    const double beforeImportMb = bench::currentMb();

    // Import: the file into the text editor, then the rows into the table
    // (the table counts as saved: the import asks nothing).
    grid.Changed = false;
    recipients::TFormImport& import = *grid.FormImport;
    import.Target = grid.Model;
    import.show();
    dialogs.file = csv;
    t.restart();
    import.ToolButton19Click();
    const double importLoadMs = ms(t);
    const double importLoadMb = bench::peakMb();
    t.restart();
    import.ToolButton11Click();
    const double importMs = ms(t);
    if (!import.Imported || grid.Table.cell(4, rows) != QStringLiteral("Angebot \"Frühling\""))
        qFatal("the import went wrong");
    const double peak = bench::peakMb();

    out << QStringLiteral("load into the editor (first rows painted): %1 ms (goal < 500 ms)\n").arg(loadMs, 0, 'f', 1);
    out << QStringLiteral("first click by name: %1 ms (goal < 500 ms)   sort -t ';' -k1,1 -f: %2 ms   ratio %3 (goal <= 2)\n")
               .arg(sortMs, 0, 'f', 1).arg(gnuMs, 0, 'f', 1).arg(sortMs / gnuMs, 0, 'f', 2);
    out << QStringLiteral("reversed view (second click): %1 ms (goal < 500 ms)\n").arg(reverseMs, 0, 'f', 1);
    out << QStringLiteral("click on a column whose cells are all equal (subject): %1 ms\n").arg(equalMs, 0, 'f', 1);
    out << QStringLiteral("save: %1 ms (goal < 500 ms)\n").arg(saveMs, 0, 'f', 1);
    out << QStringLiteral("import of %1 CSV lines: file into the text editor %2 ms, import into the table %3 ms, "
                          "together %4 ms (goal < 500 ms)\n")
               .arg(rows).arg(importLoadMs, 0, 'f', 1).arg(importMs, 0, 'f', 1).arg(importLoadMs + importMs, 0, 'f', 1);
    out << QStringLiteral("paint of the full table view: %1 ms (goal < 16 ms)\n").arg(paintMs, 0, 'f', 2);
    out << QStringLiteral("peak memory of the editor (load, sort, reversed view, save): %1 MB   goal < %2 MB   "
                          "(before the editor: %3 MB)\n")
               .arg(editorPeak, 0, 'f', 1).arg(3 * fileMb + 60, 0, 'f', 1).arg(baseMb, 0, 'f', 1);
    out << QStringLiteral("  after each step: load %1, sort by name %2, save %3 MB; then the click on the equal "
                          "column %4 MB\n")
               .arg(loadMb, 0, 'f', 1).arg(sortMb, 0, 'f', 1).arg(saveMb, 0, 'f', 1).arg(equalMb, 0, 'f', 1);
    out << QStringLiteral("import window step (its text view keeps the CSV's bytes): in use before %1 MB, "
                          "peak after the file is in the text view %2 MB, after the import %3 MB (goal < 100 MB)\n")
               .arg(beforeImportMb, 0, 'f', 1).arg(importLoadMb, 0, 'f', 1).arg(peak, 0, 'f', 1);
    import.hide();
    grid.Changed = false;
    grid.hide();
    platform::setDialogService(nullptr);
    return 0;
}
