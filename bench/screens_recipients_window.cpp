// Pictures of the recipient list editor with a long list sorted by name (the
// arrow in the header), its row deletion dialog and its import window with a
// CSV text, in German and English, for looking at them.
// Run it on a display (under Xvfb: xvfb-run -a -s "-screen 0 1400x900x24").
// Usage: screens_recipients_window <folder for the PNGs> [rows=100000]
#include "recipients/gui/form_grid.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/form_loeschen.h"
#include "recipients/gui/line_number_editor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

// Spins the event loop for ms milliseconds, 400 by default, in slices of at most 50 ms each, so
// layouts, paints and timers started by show() have run before a picture is taken.
void settle(int ms = 400)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void save(QWidget* window, const QString& path)
{
    // Settling first makes the grab show the window's final layout; a failed save only appends "
    // FAILED" to the printed path and the run goes on.
    settle();
    const bool ok = window->grab().save(path);
    QTextStream(stdout) << path << (ok ? "" : " FAILED") << '\n';
}

// Writes rows semicolon-separated lines ending in CR LF; names cycle through eight spellings with
// mixed case and umlauts, and i * 7919 % rows scatters the numbers, so with rows=100000 row 1
// starts "schäfer7919" and a sort has real work to do.
void writeList(const QString& path, int rows)
{
    const char* const names[] = {"Müller", "schäfer", "Özdemir", "Weiß", "Bauer", "Übel", "Krüger", "adam"};
    QByteArray bytes;
    for (int i = 0; i < rows; ++i)
        bytes += QByteArray(names[i % 8]) + QByteArray::number(i * 7919 % rows) + ";Jürgen;r"
                 + QByteArray::number(i) + "@example.com;Angebot für Sie;default;"
                 + (i % 3 ? QByteArray("14.03.2024 10:15:32") : QByteArray()) + ";;;;;;;;;\r\n";
    QFile f(path);
    // If the file cannot be opened nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: screens_recipients_window <folder> [rows]\n";
        return 2;
    }
    const QString shots = args[1];
    // toInt() gives 0 for text that is no number, which leaves the list file empty.
    const int rows = args.size() > 2 ? args[2].toInt() : 100000;
    QDir().mkpath(shots);
    // The list and the data path live in this folder, which is removed when main returns.
    QTemporaryDir tmp;
    const QString list = tmp.path() + QStringLiteral("/sendlist.csv");
    writeList(list, rows);

    recipients::TFormGrid grid;
    // Language 0 is German and 1 is English, matching the de and en suffixes.
    for (const int language : {0, 1}) {
        const QString suffix = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        grid.DataPath = tmp.path() + QLatin1Char('/');
        grid.FItems = list;
        grid.Language = language;
        grid.show();
        // The first call gives the picture named sorted, and the same call repeated gives the one
        // named reversed.
        grid.StringGrid1MouseDown(1, true, true);
        save(&grid, shots + QStringLiteral("/recipients_editor_sorted_%1.png").arg(suffix));
        grid.StringGrid1MouseDown(1, true, true);
        save(&grid, shots + QStringLiteral("/recipients_editor_reversed_%1.png").arg(suffix));

        // The dialog belongs to the grid and is used without a null check.
        recipients::TFormLoeschen& del = *grid.FormLoeschen;
        del.Language = language;
        del.show();
        del.EditVon->setFocus();
        save(&del, shots + QStringLiteral("/recipients_delete_rows_%1.png").arg(suffix));
        del.hide();

        recipients::TFormImport& import = *grid.FormImport;
        import.Language = language;
        import.show();
        import.SynMemo1->setPlainText(QStringLiteral(
            "\"Müller, Hans\",Hans,h.mueller@example.com,Angebot,,,\n"
            "\"Weiß, Käthe\",Käthe,k.weiss@example.com,\"Der \"\"Frühling\"\" ist da\",,,\n"
            "Özdemir,Ayşe,a.oezdemir@example.com,Angebot,,,/home/büro/preise.pdf"));
        import.Sep = import.DetectSeparator();
        import.Target = grid.Model;
        import.ToolButton11Click(); // the status bar says how many rows it took
        import.SynMemo1->setCursorPosition({1, 12});
        import.SynMemo1->setCursorPosition({1, 27}, true);
        import.SynMemo1->setFocus();
        save(&import, shots + QStringLiteral("/recipients_import_%1.png").arg(suffix));
        import.hide();
        // Cleared after the import has added rows, so the grid is hidden unmarked before the next
        // language's pass.
        grid.Changed = false;
        grid.hide();
    }
    // The exit code stays 0 even when a picture failed to save.
    return 0;
}
