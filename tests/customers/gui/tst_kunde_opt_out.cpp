// The opt-out list in the main window: the note above the e-mail field, the
// button beside it, and the list builder's message.
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "gui/screenshots.h"
#include "mailing/gui/select_window.h"
#include "mailing/opt_out_list.h"
#include "mailing/recipient_list.h"
#include "platform/date_format.h"
#include "scripted_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tst_kunde_opt_out {

using platform::MsgKind;
using platform::MsgResult;

class KundeOptOutTest : public testing::KundeWindowTest {
    Q_OBJECT

    QString optOutFile() const { return mailing::optOutListPath(); }
    QString today() const { return platform::datefmt::formatShortDate(QDate::currentDate()); }

private slots:
    void initTestCase() { useGermanSystem(); }
    void init() { setUpTest(); }
    void cleanup() { tearDownTest(); }

    void noteFollowsTheShownAddress()
    {
        f().writeCustomers({"1;d;Herr;Alpha;Anna;;anna@x.de", "2;d;Frau;Beta;Berta;; Berta@X.de "});
        testing::writeBytes(optOutFile(), "berta@x.de # 2024-03-14\r\n");
        auto w = testing::startKunde();
        QVERIFY(w->LabelOptOut->isHidden());
        QVERIFY(!w->BtnOptOut->isChecked());
        QCOMPARE(w->BtnOptOut->toolTip(), QString("Von Mailings abmelden (Abmeldeliste)"));

        w->Button4Click();
        QVERIFY(w->LabelOptOut->isVisible());
        QCOMPARE(w->LabelOptOut->text(), QString("abgemeldet seit 14.03.2024"));
        QVERIFY(w->BtnOptOut->isChecked());
        QCOMPARE(w->BtnOptOut->toolTip(), QString("Wieder für Mailings anmelden"));
        testing::saveShot(w.get(), "kunde_opted_out_de");
        w->Englisch1Click();
        QCOMPARE(w->LabelOptOut->text(), QString("opted out since 14.03.2024"));
        QCOMPARE(w->BtnOptOut->toolTip(), QString("Opt back in to mailings"));
        testing::saveShot(w.get(), "kunde_opted_out_en");
        w->Deutsch1Click();

        // Typed addresses are looked up as they are typed.
        testing::retype(w->Editmail, "ANNA@x.de");
        QVERIFY(w->LabelOptOut->isHidden());
        testing::retype(w->Editmail, "berta@X.DE");
        QVERIFY(w->LabelOptOut->isVisible());
        // A change of the file by another program shows at the next record.
        testing::writeBytes(optOutFile(), "# leer\r\nanna@x.de\r\n");
        w->ClearModified();
        w->Button1Click();
        QVERIFY(w->LabelOptOut->isVisible());
        QCOMPARE(w->LabelOptOut->text(), QString("abgemeldet"));
    }

    void buttonPutsOnAndTakesOff()
    {
        f().writeCustomers({"1;d;Herr;Alpha;Anna;;anna@x.de"});
        auto w = testing::startKunde();
        w->BtnOptOut->click();
        QVERIFY(mailing::OptOutList::load().contains(u"anna@x.de"));
        QCOMPARE(mailing::OptOutList::load().find(u"anna@x.de")->added, QDate::currentDate());
        QVERIFY(w->LabelOptOut->isVisible());
        QCOMPARE(w->LabelOptOut->text(), "abgemeldet seit " + today());
        QCOMPARE(w->statusText(2), QString("anna@x.de abgemeldet"));

        // Back on mailings only after a question; No keeps the address on the list.
        const QString question = "anna@x.de hat sich von Mailings abgemeldet. Wieder anmelden?";
        dlg().expectMessageContaining(MsgKind::Confirmation, question, MsgResult::No).caption = "Abmeldeliste";
        w->BtnOptOut->click();
        dlg().verify();
        QVERIFY(mailing::OptOutList::load().contains(u"anna@x.de"));
        QVERIFY(w->BtnOptOut->isChecked());
        dlg().expectMessageContaining(MsgKind::Confirmation, question, MsgResult::Yes);
        w->BtnOptOut->click();
        dlg().verify();
        QVERIFY(!mailing::OptOutList::load().contains(u"anna@x.de"));
        QVERIFY(w->LabelOptOut->isHidden());
        QVERIFY(!w->BtnOptOut->isChecked());
        QCOMPARE(w->statusText(2), QString("anna@x.de wieder angemeldet"));
    }

    void buttonWithoutAnAddress_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << " " << int(MsgKind::Information) << "Bitte zuerst eine Emailadresse eingeben!";
        QTest::newRow("no address") << "Anna Alpha" << int(MsgKind::Warning) << "\"Anna Alpha\" ist keine Emailadresse.";
    }

    void buttonWithoutAnAddress()
    {
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(QString, message);
        f().writeCustomers({"1;d;Herr;Alpha;Anna;;anna@x.de"});
        auto w = testing::startKunde();
        testing::retype(w->Editmail, field);
        dlg().expectMessage(MsgKind(kind), message);
        w->BtnOptOut->click();
        dlg().verify();
        QVERIFY(!w->BtnOptOut->isChecked());
        QVERIFY(!QFile::exists(optOutFile()));
    }

    void builderSaysHowManyWereLeftOut()
    {
        f().writeCustomers({"1;01.01.2020;Herr;Alpha;Anna;;a@x.de", "2;01.01.2020;Frau;Beta;Berta;;b@x.de",
                            "3;01.01.2020;;Gamma;Gerd;;g@x.de"});
        testing::writeBytes(optOutFile(), "B@x.de\r\n G@X.DE\r\n");
        auto w = testing::startKunde();
        mailing::TFormSelect select(w.get());
        w->FormSelect = &select;
        dlg().expectMessage(MsgKind::Information,
                            "Liste erstellt.\n\n2 Kunde(n) auf der Abmeldeliste ausgelassen.").caption = "Mailingdaten";
        testing::whileShownModally(&select, [&] { w->Button11->click(); }, [&] { select.BitBtn1->click(); });
        dlg().verify();
        QCOMPARE(testing::readBytes(mailing::defaultListPath()), QByteArray("Alpha;Anna;a@x.de;Mailing; ; ; \r\n"));
    }
};

KTX_GUI_TEST_MAIN(KundeOptOutTest)
} // namespace tst_kunde_opt_out

#include "tst_kunde_opt_out.moc"
