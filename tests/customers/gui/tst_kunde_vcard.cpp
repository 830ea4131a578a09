// The vCard export and import from the main window's menu and the customer
// list's toolbar: texts in both languages, the one question about customers
// already there, the counts at the end, a faulty file, and a read-only copy.
#include "customers/gui/kunde.h"
#include "customers/vcard_reader.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "gui/screenshots.h"
#include "listing/gui/liste_window.h"
#include "scripted_dialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

namespace tst_kunde_vcard {

using platform::MsgButtons;
using platform::MsgKind;
using platform::MsgResult;

namespace {

QByteArray card(const QByteArray& body)
{
    return QByteArray("BEGIN:VCARD\nVERSION:4.0\n" + body + "END:VCARD\n").replace("\n", "\r\n");
}

QList<customers::vcard::CardCustomer> cardsOf(const QByteArray& data)
{
    QList<customers::vcard::CardCustomer> cards;
    customers::vcard::Reader reader(data);
    customers::vcard::CardCustomer c;
    while (reader.next(c))
        cards << c;
    return cards;
}

} // namespace

class KundeVCardTest : public testing::KundeWindowTest {
    Q_OBJECT

    QString file(const QString& name) { return f().root() + "/" + name; }

private slots:
    void initTestCase() { useGermanSystem(); }
    void init()
    {
        setUpTest();
        f().writeCustomers({"1;01.02.2020;Herr;Alpha;Anton;;anton@example.com;Weg;1;DE;10115;Berlin;030 1;;",
                            "2;03.04.2021;Frau;Beta;Berta;;;;;;;;;;"});
        f().writeData("1product.dat", "A-100\r\nB-200\r\n");
    }
    void cleanup() { tearDownTest(); }

    void menuItems_data();
    void menuItems();
    void exportAll();
    void importAsksOnceAndCounts_data();
    void importAsksOnceAndCounts();
    void faultyFileChangesNothing();
    void readOnlyCopyRefusesTheImport();
    void listExportsTheShownOrder();
};

void KundeVCardTest::menuItems_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // export, import, their status tips
    QTest::newRow("German") << 0
                            << QStringList{"Kunden e&xportieren (vCard)...", "Kunden &importieren (vCard)...",
                                           "Alle Kunden als vCard-Datei speichern, für Adressbücher, Telefone und "
                                           "Kontaktserver",
                                           "Kontakte aus einer vCard-Datei als neue Kunden aufnehmen"};
    QTest::newRow("English") << 1
                             << QStringList{"E&xport clients (vCard)...", "&Import clients (vCard)...",
                                            "Save all clients as a vCard file for address books, phones and "
                                            "contact servers",
                                            "Add the contacts of a vCard file as new clients"};
}

void KundeVCardTest::menuItems()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    auto w = testing::startKunde();
    if (language == 1)
        w->Englisch1Click();
    QCOMPARE((QStringList{w->Exportieren1->text(), w->Importieren1->text(), w->Exportieren1->statusTip(),
                          w->Importieren1->statusTip()}),
             texts);
    // Beside the list item.
    const QList<QAction*> items = w->PopupMenu1->actions();
    const qsizetype list = items.indexOf(w->Liste1);
    QCOMPARE(items.mid(list, 3), (QList<QAction*>{w->Liste1, w->Exportieren1, w->Importieren1}));
    if (!qEnvironmentVariableIsEmpty("KTX_SHOTS_DIR")) {
        w->PopupMenu1->popup(w->mapToGlobal(QPoint(200, 40)));
        QTest::qWait(300);
        testing::saveShot(w->PopupMenu1, QStringLiteral("vcard-menu-%1").arg(QTest::currentDataTag()));
        w->PopupMenu1->hide();
    }
    QVERIFY(w->close());
}

void KundeVCardTest::exportAll()
{
    auto w = testing::startKunde();
    const QString out = file("alle.vcf");
    auto& save = dlg().expectSaveFile(out);
    save.caption = "Kunden als vCard exportieren";
    dlg().expectMessage(MsgKind::Information, "2 Kunden exportiert nach:\n" + out);
    w->Exportieren1->trigger();
    dlg().verify();
    const QList<customers::vcard::CardCustomer> cards = cardsOf(testing::readBytes(out));
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0].fields[customers::PosName], QString("Alpha"));
    QCOMPARE(cards[0].products, QStringList({"A-100", "B-200"}));
    QCOMPARE(cards[1].fields[customers::PosDate], QString("03.04.2021"));
    QVERIFY(w->close());
}

void KundeVCardTest::importAsksOnceAndCounts_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("added"); // names, in file order
    QTest::newRow("Yes skips them") << int(MsgResult::Yes) << QStringList{"Neu", "Łoś"};
    QTest::newRow("No adds them anyway") << int(MsgResult::No) << QStringList{"Doppelt", "Neu", "Nummer", "Łoś"};
    QTest::newRow("Cancel imports nothing") << int(MsgResult::Cancel) << QStringList{};
}

void KundeVCardTest::importAsksOnceAndCounts()
{
    QFETCH(int, answer);
    QFETCH(QStringList, added);
    testing::writeBytes(file("in.vcf"), card("N:Doppelt;;;;\nEMAIL:ANTON@example.com\n")
                                            + card("N:Neu;;;;\nCATEGORIES:P-1\n")
                                            + card("N:Nummer;;;;\nX-KTX-NUMBER:2\n") + card("N:Łoś;;;;\n"));
    const QByteArray before = f().readData("clients.csv");
    auto w = testing::startKunde();
    dlg().expectOpenFile(file("in.vcf"));
    auto& question = dlg().expectMessage(
        MsgKind::Confirmation,
        "2 der 4 Kontakte sind schon Kunden (gleiche E-Mail-Adresse oder Kundennummer).\n\n"
        "Ja: diese überspringen\nNein: trotzdem als neue Kunden aufnehmen\nAbbrechen: nichts importieren",
        MsgResult(answer));
    question.buttons = MsgButtons::YesNoCancel;
    question.caption = "Kunden vorhanden";
    if (!added.isEmpty())
        dlg().expectMessage(MsgKind::Information, QString("%1 Kunden importiert, %2 übersprungen.")
                                                      .arg(added.size())
                                                      .arg(4 - added.size()));
    w->Importieren1->trigger();
    dlg().verify();

    if (added.isEmpty()) {
        QCOMPARE(f().readData("clients.csv"), before);
        QCOMPARE(w->CurrentRecord, qsizetype(1));
        QVERIFY(w->close());
        return;
    }
    customers::CustomerStore store;
    store.load(f().customerFile());
    QCOMPARE(store.recordCount(), 2 + added.size());
    for (qsizetype i = 0; i < added.size(); ++i)
        QCOMPARE(customers::splitCustomerLine(store.line(3 + i))[customers::PosName], added[i]);
    // The window shows the first customer added and counts them all.
    QCOMPARE(w->CurrentRecord, qsizetype(3));
    QCOMPARE(w->EditName->text(), added[0]);
    QCOMPARE(w->statusText(1), QString("Kunden:  %1").arg(2 + added.size()));
    QVERIFY(w->close());
}

void KundeVCardTest::faultyFileChangesNothing()
{
    testing::writeBytes(file("bad.vcf"), card("N:Gut;;;;\n") + "BEGIN:VCARD\r\nN:Kaputt;;;;\r\n");
    const QByteArray before = f().readData("clients.csv");
    auto w = testing::startKunde();
    dlg().expectOpenFile(file("bad.vcf"));
    dlg().expectMessage(MsgKind::Error, "Die Datei " + file("bad.vcf")
                                            + " kann nicht importiert werden:\nKontakt 2, Zeile 5: der Kontakt endet "
                                              "nicht mit END:VCARD\n\nEs wurde nichts importiert.");
    w->Importieren1->trigger();
    dlg().verify();
    QCOMPARE(f().readData("clients.csv"), before);
    QCOMPARE(w->Records.recordCount(), 2);
    QVERIFY(w->close());
}

void KundeVCardTest::readOnlyCopyRefusesTheImport()
{
    testing::writeBytes(file("in.vcf"), card("N:Neu;;;;\n"));
    auto first = testing::startKunde();
    dlg().expectMessageContaining(MsgKind::Warning, "Daten bereits in Bearbeitung");
    auto second = testing::startKunde();
    dlg().verify();
    const QByteArray before = f().readData("clients.csv");
    QVERIFY(!second->Importieren1->isEnabled());
    QVERIFY(second->Exportieren1->isEnabled());
    // Run anyway (the handler, as a shortcut might): refused before any file is asked for.
    dlg().expectMessage(MsgKind::Warning,
                        "Die Daten werden von einem anderen Benutzer bearbeitet und sind schreibgeschützt. "
                        "Importieren ist erst möglich, wenn sie wieder frei sind.");
    second->Importieren1Click();
    dlg().verify();
    QCOMPARE(f().readData("clients.csv"), before);
    QVERIFY(second->close());
    QVERIFY(first->close());
}

void KundeVCardTest::listExportsTheShownOrder()
{
    auto w = testing::startKunde();
    listing::TFormListe list(w.get());
    list.FillCustomerList(f().customerFile());
    list.DataPfad = f().dataDir();
    list.Sprache = 1;
    list.ApplyLanguage();
    QCOMPARE(list.ToolButtonVCard->toolTip(), QString("Export list as vCard"));
    list.MyListColumnClick(4); // by name: ascending
    list.MyListColumnClick(4); // descending: Beta, Alpha
    if (!qEnvironmentVariableIsEmpty("KTX_SHOTS_DIR")) {
        list.show();
        QTest::qWait(300);
        QToolTip::showText(list.ToolButtonVCard->mapToGlobal(QPoint(10, 30)), list.ToolButtonVCard->toolTip());
        QTest::qWait(300);
        testing::saveShot(&list, QStringLiteral("vcard-list-toolbar"));
        list.hide();
    }
    const QString out = file("liste.vcf");
    dlg().expectSaveFile(out);
    dlg().expectMessage(MsgKind::Information, "2 clients exported to:\n" + out);
    list.ToolButtonVCard->click();
    dlg().verify();
    const QList<customers::vcard::CardCustomer> cards = cardsOf(testing::readBytes(out));
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0].fields[customers::PosName] + cards[1].fields[customers::PosName], QString("BetaAlpha"));
    QCOMPARE(cards[1].products, QStringList({"A-100", "B-200"}));
    QVERIFY(w->close());
}

KTX_GUI_TEST_MAIN(KundeVCardTest)
} // namespace tst_kunde_vcard

#include "tst_kunde_vcard.moc"
