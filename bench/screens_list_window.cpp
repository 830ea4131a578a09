// Pictures of the customer list and the mailing list builder at realistic
// size, in German and English, for looking at them: the list sorted by name,
// the list with its search dialog open (the whole screen), the builder.
// Run it on a display (under Xvfb: xvfb-run -a -s "-screen 0 1600x1000x24").
// Usage: screens_list_window <folder for the PNGs> [records=500000]
#include "bench_support.h"
#include "customers/gui/kunde.h"
#include "listing/gui/find_dialog.h"
#include "listing/gui/liste_window.h"
#include "mailing/gui/select_window.h"

#include "screens_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using bench::save;
using bench::settle;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: screens_list_window <folder> [records]\n";
        return 2;
    }
    const QString shots = args[1];
    const int records = args.size() > 2 ? args[2].toInt() : 500000;
    QDir().mkpath(shots);

    QTemporaryDir tmp;
    if (bench::generateProgramFolders(tmp, records).isEmpty())
        return 1;

    customers::TFormKunde main;
    main.show();
    main.FormShow();
    listing::TFormListe list(&main);
    mailing::TFormSelect select(&main);
    main.FormListe = &list;
    main.FormSelect = &select;
    bool ok = true;

    for (const int language : {0, 1}) {
        const QString tag = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        language == 0 ? main.Deutsch1Click() : main.Englisch1Click();
        settle(200);

        main.FillCustomerList();
        list.Sprache = main.Sprache;
        list.DataPfad = main.Paths.dataFolder;
        list.show();
        settle();
        list.MyListColumnClick(4); // by name
        list.selectRow(3);
        settle();
        ok &= save(list.grab(), shots + QStringLiteral("/list_%1_sorted.png").arg(tag));

        list.ToolButton4Click();
        list.FindDialog1->FindText->setText(QStringLiteral("Berlin"));
        settle();
        ok &= save(list.screen()->grabWindow(0), shots + QStringLiteral("/list_%1_search_screen.png").arg(tag));
        ok &= save(list.FindDialog1->grab(), shots + QStringLiteral("/list_%1_search_dialog.png").arg(tag));
        list.FindDialog1->hide();
        list.hide();
        list.clearRows();

        select.ComboBox1->clear();
        for (int i = 0; i < main.ComboBox1->count(); ++i)
            select.ComboBox1->addItem(main.ComboBox1->itemText(i));
        select.Sprache = main.Sprache;
        select.show();
        select.ComboBox1Select(2);
        settle();
        ok &= save(select.grab(), shots + QStringLiteral("/select_%1.png").arg(tag));
        select.hide();
    }
    main.hide();
    return ok ? 0 : 1;
}
