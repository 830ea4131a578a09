// Every window by keyboard alone and named for a screen reader, as the
// accessibility interface shows it: each control is reached with Tab (and
// the arrow keys inside a toolbar or a group of options) and has a name of
// its own in both languages; no text field keeps the Tab key; the main
// window's shortcuts, menu keys and toolbar keys; the customer list by
// keyboard; and one look for the toolbars' pictures.
#include "app/gui/about_box.h"
#include "app/gui/help_window.h"
#include "common/gui/status_panels.h"
#include "customers/gui/kunde.h"
#include "gui/gui_test_main.h"
#include "gui/kunde_fixture.h"
#include "gui/mail_window_fixtures.h"
#include "gui/screenshots.h"
#include "listing/gui/customer_list_model.h"
#include "listing/gui/find_dialog.h"
#include "listing/gui/form_druck.h"
#include "listing/gui/liste_window.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/select_window.h"
#include "platform/gui/keyboard_access.h"
#include "recipients/gui/form_grid.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/form_loeschen.h"
#include "scripted_dialogs.h"
#include "settings/gui/form_config.h"
#include "test_env.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>

namespace tst_accessibility {

using platform::MsgKind;
using platform::MsgResult;

namespace {

const QStringList kCustomers = {
    "1;01.01.2000;Herr;Alpha;Anna;;a@x.de;Weg;1;DE;10;Bonn;0228 1;;",
    "2;02.01.2000;Frau;Beta;Berta;;b@x.de;Weg;2;DE;20;Köln;;;",
    "3;03.01.2000;Firma;Gamma;;Gamma AG;g@x.de;Weg;3;DE;30;Aachen;;;",
};

// Names a control has in both languages (the rest must follow the switch).
const QStringList kSameInBothLanguages = {"Name", "Email", "Fax", "SMTP Host", "Port", "Text",
                                          "Html", "Max",  "OK",  "UK",        "US"};

// A window on screen and how to switch its language while it is shown.
struct Shown {
    QWidget* window = nullptr;
    std::function<void(int)> setLanguage;
};

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// A part of a compound control (a combo box's line edit, a table's editor).
bool isPartOfAnother(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return true;
    }
    return false;
}

bool isInteractive(QWidget* w)
{
    // Scroll bars go with their view; the list's sorting is in its menu.
    if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<QHeaderView*>(w))
        return false;
    if (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor)
        return true; // a link
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w)
           || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && w->isVisibleTo(window) && !w->objectName().startsWith("qt_")
            && !isPartOfAnother(w, window) && isInteractive(w))
            out << w;
    }
    return out;
}

QString describe(QWidget* w)
{
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// Each control's name, checked: none empty, none twice.
QMap<QString, QString> namesOf(QWidget* window)
{
    QMap<QString, QString> names;
    QMap<QString, QString> byName;
    for (QWidget* w : controlsOf(window)) {
        const QString name = accessibleName(w);
        const QString what = describe(w);
        [&] { QVERIFY2(!name.isEmpty(), qPrintable(what + " has no name")); }();
        if (byName.contains(name))
            QTest::qFail(qPrintable(what + " and " + byName[name] + " are both called " + name), __FILE__, __LINE__);
        byName[name] = what;
        names[what] = name;
    }
    return names;
}

QWidget* ownerIn(QWidget* focus, const QList<QWidget*>& controls)
{
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (controls.contains(w))
            return w;
    }
    return nullptr;
}

bool inToolBar(const QWidget* w)
{
    return qobject_cast<const QToolButton*>(w)
           && (qobject_cast<const QToolBar*>(w->parentWidget()) || w->parentWidget()->objectName() == "ToolBar1");
}

// The controls the keyboard reaches: Tab round the window (Ctrl+Tab out of
// a table that keeps Tab for its cells), then the arrow keys along each
// toolbar and group of options reached.
QSet<QWidget*> reachedByKeyboard(QWidget* window, const QList<QWidget*>& controls)
{
    QSet<QWidget*> reached;
    int sinceNew = 0;
    for (int press = 0; press < 500 && sinceNew < 40; ++press) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* owner = focus ? ownerIn(focus, controls) : nullptr;
        ++sinceNew;
        if (owner && !reached.contains(owner)) {
            reached.insert(owner);
            sinceNew = 0;
        }
        // A table moving between its cells and a page moving between its
        // links keep Tab; Ctrl+Tab leaves them.
        const auto* view = qobject_cast<QAbstractItemView*>(owner);
        const bool keepsTab = (view && view->tabKeyNavigation()) || qobject_cast<QTextBrowser*>(owner);
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab, keepsTab ? Qt::ControlModifier : Qt::NoModifier);
    }
    const QList<QWidget*> tabStops(reached.begin(), reached.end());
    for (QWidget* stop : tabStops) {
        if (!inToolBar(stop) && !qobject_cast<QRadioButton*>(stop))
            continue;
        stop->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
            for (int i = 0; i < 25; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                if (QWidget* owner = ownerIn(QApplication::focusWidget(), controls))
                    reached.insert(owner);
            }
        }
    }
    return reached;
}

void activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

QString helpPage(int language)
{
    return QStringLiteral(KTX_TEST_SOURCE_DIR "/../data/help/%1/main-window.html")
        .arg(language == 0 ? "de" : "en");
}

} // namespace

} // namespace tst_accessibility
Q_DECLARE_METATYPE(std::function<tst_accessibility::Shown(QObject*)>)
namespace tst_accessibility {

class AccessibilityTest : public testing::KundeWindowTest {
    Q_OBJECT

    std::unique_ptr<customers::TFormKunde> m_main;
    QObject* m_owner = nullptr; // windows made by a test row die with it

    void startMain()
    {
        f().writeCustomers(kCustomers);
        m_main = testing::startKunde();
        activate(m_main.get());
        QCOMPARE(m_main->CurrentRecord, 1);
    }
    // The list window as the main window opens it; `inside` runs while shown.
    void openList(const std::function<void(listing::TFormListe&)>& inside)
    {
        auto* list = new listing::TFormListe(m_main.get());
        m_main->FormListe = list;
        testing::whileShownModally(list, [&] { m_main->Liste1->trigger(); }, [&] { inside(*list); });
    }

private slots:
    void initTestCase()
    {
        useGermanSystem();
        platform::installKeyRules();
        // The desktop's icon theme, which the offscreen platform does not look for.
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    }
    void init()
    {
        setUpTest();
        m_owner = new QObject;
    }
    void cleanup()
    {
        delete m_owner;
        m_main.reset();
        tearDownTest();
    }

    void everyControlByKeyboardAndNamed_data();
    void everyControlByKeyboardAndNamed();
    void noTabTrap_data();
    void noTabTrap();
    void toolBarKeys();
    void shortcuts_data();
    void shortcuts();
    void menuByKeyboard();
    void shortcutsNeverType();
    void customerListByKeyboard();
    void toolBarsInOneLook();
};

void AccessibilityTest::everyControlByKeyboardAndNamed_data()
{
    QTest::addColumn<std::function<Shown(QObject*)>>("open");
    using Open = std::function<Shown(QObject*)>;
    auto folders = [this] { return std::make_pair(f().dataDir(), f().customerFile()); };

    QTest::newRow("main") << Open([this](QObject*) {
        startMain();
        auto* w = m_main.get();
        return Shown{w, [w](int l) { l == 0 ? w->Deutsch1Click() : w->Englisch1Click(); }};
    });
    QTest::newRow("customer list") << Open([this, folders](QObject*) {
        f().writeCustomers(kCustomers);
        auto* w = new listing::TFormListe;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->FillCustomerList(folders().second);
        w->DataPfad = folders().first;
        activate(w);
        return Shown{w, [w](int l) { w->Sprache = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("list search") << Open([](QObject* owner) {
        auto* list = new listing::TFormListe;
        QObject::connect(owner, &QObject::destroyed, list, &QObject::deleteLater);
        list->show();
        list->ToolButton4Click();
        QWidget* w = list->FindDialog1;
        activate(w);
        return Shown{w, [list](int l) { list->Sprache = l; list->ApplyLanguage(); }};
    });
    QTest::newRow("address printing") << Open([this, folders](QObject*) {
        f().writeCustomers(kCustomers);
        auto* w = new listing::TFormDruck;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->KDatei = folders().second;
        w->DatPfad = folders().first;
        activate(w);
        return Shown{w, [w](int l) { w->Sprache = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("settings") << Open([folders](QObject*) {
        auto* w = new settings::TFormConfig;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->DataPfad = folders().first;
        w->ProdFile = folders().first + "config.dat";
        activate(w);
        return Shown{w, [w](int l) { w->Sprache = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("mailing list criteria") << Open([](QObject*) {
        auto* w = new mailing::TFormSelect;
        w->setAttribute(Qt::WA_DeleteOnClose);
        activate(w);
        return Shown{w, [w](int l) { w->Sprache = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("about") << Open([](QObject*) {
        auto* w = new app::TAboutBox;
        w->setAttribute(Qt::WA_DeleteOnClose);
        activate(w);
        return Shown{w, [w](int l) { w->Language = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("mail") << Open([](QObject*) {
        testing::storeMailSettings();
        auto* w = new mailing::TFormNewMail;
        w->setAttribute(Qt::WA_DeleteOnClose);
        activate(w);
        return Shown{w, [w](int l) { w->Language = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("recipients") << Open([this](QObject*) {
        const QString list = f().root() + "/list.csv";
        testing::writeBytes(list, "Name1;Vorname1;r1@example.com;Betreff;;;\r\n");
        auto* w = new recipients::TFormGrid;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->DataPath = f().root() + "/";
        w->FItems = list;
        activate(w);
        return Shown{w, [w](int l) { w->Language = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("row deletion") << Open([](QObject*) {
        auto* w = new recipients::TFormLoeschen;
        w->setAttribute(Qt::WA_DeleteOnClose);
        activate(w);
        return Shown{w, [w](int l) { w->Language = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("csv import") << Open([](QObject*) {
        auto* w = new recipients::TFormImport;
        w->setAttribute(Qt::WA_DeleteOnClose);
        activate(w);
        return Shown{w, [w](int l) { w->Language = l; w->ApplyLanguage(); }};
    });
    QTest::newRow("help") << Open([](QObject*) {
        auto* w = new app::HelpWindow;
        w->showPage(helpPage(0), 0);
        activate(w);
        return Shown{w, [w](int l) { w->showPage(helpPage(l), l); }};
    });
}

void AccessibilityTest::everyControlByKeyboardAndNamed()
{
    QFETCH(std::function<Shown(QObject*)>, open);
    const Shown shown = open(m_owner);
    QVERIFY(shown.window);
    const QPointer<QWidget> window = shown.window;
    if (window != m_main.get())
        connect(m_owner, &QObject::destroyed, window.data(), [window] { delete window.data(); });

    const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
    // Every control reached by keyboard and named, in the language shown.
    auto survey = [&](const char* language, QMap<QString, QString>& names) {
        const QList<QWidget*> controls = controlsOf(window);
        const QSet<QWidget*> reached = reachedByKeyboard(window, controls);
        for (QWidget* c : controls) {
            if (c->isEnabled())
                QVERIFY2(reached.contains(c), qPrintable(describe(c) + " is not reached by keyboard"));
        }
        // A picture of the focus on a toolbar button.
        for (QWidget* c : controls) {
            if (inToolBar(c) && c->isEnabled()) {
                c->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        testing::saveShot(window, "focus-" + tag + "-" + language);
        names = namesOf(window);
    };

    QVERIFY(!controlsOf(window).isEmpty());
    QMap<QString, QString> german, english;
    survey("de", german);
    if (QTest::currentTestFailed())
        return;
    shown.setLanguage(1);
    survey("en", english);
    if (QTest::currentTestFailed())
        return;
    // The names follow the language, but for words both languages share.
    for (auto it = german.cbegin(); it != german.cend(); ++it) {
        if (english.value(it.key()) == it.value())
            QVERIFY2(kSameInBothLanguages.contains(it.value()),
                     qPrintable(it.key() + " keeps its name " + it.value() + " in English"));
    }
    shown.setLanguage(0);
    QCOMPARE(namesOf(window), german);
}

void AccessibilityTest::noTabTrap_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    QTest::newRow("mail text") << "mail" << "Memo2" << int(Qt::NoModifier) << "SelHtmlText";
    QTest::newRow("mail text, backwards") << "mail" << "Memo2" << int(Qt::ShiftModifier) << "EditPatch";
    QTest::newRow("product catalogue") << "settings" << "MemoArtikel" << int(Qt::NoModifier) << "EditPfad";
    // The table keeps Tab for its cells; Ctrl+Tab goes on to the toolbar.
    QTest::newRow("recipient table") << "recipients" << "StringGrid1" << int(Qt::ControlModifier) << "ToolButton1";
    QTest::newRow("csv text") << "import" << "SynMemo1" << int(Qt::NoModifier) << "RadioButton1";
}

void AccessibilityTest::noTabTrap()
{
    QFETCH(QString, window);
    QFETCH(QString, from);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    std::unique_ptr<QWidget> w;
    if (window == "mail") {
        testing::storeMailSettings();
        w = std::make_unique<mailing::TFormNewMail>();
    } else if (window == "settings") {
        auto config = std::make_unique<settings::TFormConfig>();
        config->DataPfad = f().dataDir();
        config->ProdFile = f().dataDir() + "config.dat";
        w = std::move(config);
    } else if (window == "recipients") {
        const QString list = f().root() + "/list.csv";
        testing::writeBytes(list, "Name1;Vorname1;r1@example.com;Betreff;;;\r\n");
        auto grid = std::make_unique<recipients::TFormGrid>();
        grid->DataPath = f().root() + "/";
        grid->FItems = list;
        w = std::move(grid);
    } else {
        w = std::make_unique<recipients::TFormImport>();
    }
    activate(w.get());
    auto* start = w->findChild<QWidget*>(from);
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    QWidget* focus = QApplication::focusWidget();
    const auto* text = qobject_cast<QPlainTextEdit*>(start);
    const QString before = text ? text->toPlainText() : QString();
    QTest::keyClick(focus, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    if (text)
        QCOMPARE(text->toPlainText(), before); // no tab character went in
}

void AccessibilityTest::toolBarKeys()
{
    startMain();
    auto* w = m_main.get();
    // The window opens in its first field; Shift+Tab from there lands on
    // the toolbar's first button, the only one Tab stops at.
    QCOMPARE(QApplication::focusWidget(), w->EditNumber);
    QTest::keyClick(w->EditNumber, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->Button1);
    QVERIFY(!w->Button1->autoRaise()); // raised: the focus shows
    QTest::keyClick(w->Button1, Qt::Key_Right);
    QTest::keyClick(w->Button2, Qt::Key_Right);
    QTest::keyClick(w->Button3, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), w->Button4);
    QVERIFY(w->Button1->autoRaise());
    QTest::keyClick(w->Button4, Qt::Key_Return);
    QCOMPARE(w->CurrentRecord, 2);
    QTest::keyClick(w->Button4, Qt::Key_Space);
    QCOMPARE(w->CurrentRecord, 3);
    QTest::keyClick(w->Button4, Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), w->Button12);
    QTest::keyClick(w->Button12, Qt::Key_Home);
    QCOMPARE(QApplication::focusWidget(), w->Button1);
    // Tab leaves the toolbar at once and comes back to the button used last.
    QTest::keyClick(w->Button1, Qt::Key_Right);
    QTest::keyClick(w->Button2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->EditNumber);
    QTest::keyClick(w->EditNumber, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->Button2);
    // A button that is off is passed over and never the Tab stop.
    w->Button3->setEnabled(false);
    QTest::keyClick(w->Button2, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), w->Button4);
    w->Button4->setEnabled(false);
    QVERIFY(QApplication::focusWidget() != w->Button4);
    const QList<QToolButton*> buttons = w->ToolBar1->findChildren<QToolButton*>();
    QCOMPARE(std::count_if(buttons.cbegin(), buttons.cend(),
                           [](const QToolButton* b) { return b->focusPolicy() != Qt::NoFocus; }),
             1);
}

void AccessibilityTest::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("startAt");
    QTest::addColumn<int>("shownAfter"); // the record shown; 0: a new one
    QTest::newRow("next") << QKeySequence(Qt::ALT | Qt::Key_Right) << 1 << 2;
    QTest::newRow("previous") << QKeySequence(Qt::ALT | Qt::Key_Left) << 2 << 1;
    QTest::newRow("last") << QKeySequence(Qt::ALT | Qt::Key_End) << 1 << 3;
    QTest::newRow("first") << QKeySequence(Qt::ALT | Qt::Key_Home) << 3 << 1;
    QTest::newRow("new") << QKeySequence(Qt::CTRL | Qt::Key_N) << 2 << 0;
}

void AccessibilityTest::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, startAt);
    QFETCH(int, shownAfter);
    startMain();
    auto* w = m_main.get();
    for (int i = 1; i < startAt; ++i)
        w->Button4Click();
    QTest::keySequence(QApplication::focusWidget(), keys);
    if (shownAfter == 0)
        QTRY_VERIFY(w->NewRecordMode);
    else
        QTRY_COMPARE(w->CurrentRecord, shownAfter);
    QCOMPARE(w->EditName->text(), shownAfter == 0 ? QString() : QString(kCustomers[shownAfter - 1].section(';', 3, 3)));
}

void AccessibilityTest::menuByKeyboard()
{
    startMain();
    auto* w = m_main.get();
    // Each menu picks its items by one letter of their own, in both languages.
    for (int language : {0, 1}) {
        language == 0 ? w->Deutsch1Click() : w->Englisch1Click();
        for (QMenu* menu : w->findChildren<QMenu*>()) {
            QSet<QChar> letters;
            for (const QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                const qsizetype amp = a->text().indexOf('&');
                QVERIFY2(amp >= 0 && amp + 1 < a->text().size(), qPrintable(a->text()));
                const QChar letter = a->text().at(amp + 1).toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
                letters.insert(letter);
            }
        }
    }
    // F10 opens the menu; S(prache), D(eutsch) switch to German.
    QTest::keyClick(w->EditName, Qt::Key_F10);
    QVERIFY(w->PopupMenu1->isVisible());
    QCOMPARE(w->PopupMenu1->activeAction(), w->Sprache1);
    QTest::keyClick(w->PopupMenu1, Qt::Key_L);
    QMenu* language = w->Sprache1->menu();
    QTRY_VERIFY(language->isVisible());
    QTest::keyClick(language, Qt::Key_G);
    QTRY_COMPARE(w->Sprache, 0);
    QVERIFY(!w->PopupMenu1->isVisible());
    // The menu key, and Alt pressed alone, open it too; Esc closes it. (Some
    // platforms turn the menu key into a request for the field's own menu.)
    QTest::keyClick(w->EditName, Qt::Key_Menu);
    QVERIFY(w->PopupMenu1->isVisible());
    QTest::keyClick(w->PopupMenu1, Qt::Key_Escape);
    QVERIFY(!w->PopupMenu1->isVisible());
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(2, 2), w->EditName->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w->EditName, &byKey);
    QVERIFY(w->PopupMenu1->isVisible());
    QTest::keyClick(w->PopupMenu1, Qt::Key_Escape);
    QTest::keyPress(w->EditName, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(w->EditName, Qt::Key_Alt);
    QVERIFY(w->PopupMenu1->isVisible());
    QTest::keyClick(w->PopupMenu1, Qt::Key_S);
    QTRY_VERIFY(language->isVisible());
    QTest::keyClick(language, Qt::Key_E);
    QTRY_COMPARE(w->Sprache, 1);
    // Alt with a letter is not Alt alone.
    QTest::keyPress(w->EditName, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(w->EditName, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(w->EditName, Qt::Key_Alt);
    QVERIFY(!w->PopupMenu1->isVisible());
    // The hints show the keys, in the language's words.
    QCOMPARE(w->Button6->toolTip(), QString("Save (Ctrl+S)"));
    QCOMPARE(w->Button12->toolTip(), QString("Menu (F10)"));
    w->Deutsch1Click();
    QCOMPARE(w->Button6->toolTip(), QString("Speichern (Strg+S)"));
    QCOMPARE(accessibleName(w->Button6), QString("Speichern"));
}

void AccessibilityTest::shortcutsNeverType()
{
    startMain();
    auto* w = m_main.get();
    w->EditName->setFocus();
    // Alt with a letter that is no shortcut: nothing happens.
    QTest::keyClick(w->EditName, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w->EditName->text(), QString("Alpha"));
    QVERIFY(!w->HasUnsavedChanges());
    // A shortcut does its command and types nothing.
    testing::retype(w->EditName, "Alfa");
    QTest::keyClick(w->EditName, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!w->HasUnsavedChanges());
    QCOMPARE(w->EditName->text(), QString("Alfa"));
    QVERIFY(f().readData("clients.csv").contains(";Alfa;"));
    // Typing itself still types, AltGr characters too (reported without Alt).
    QTest::keyClick(w->EditName, Qt::Key_At, Qt::NoModifier);
    QCOMPARE(w->EditName->text(), QString("Alfa@"));
}

void AccessibilityTest::customerListByKeyboard()
{
    startMain();
    openList([&](listing::TFormListe& list) {
        // The first row is current (not yet chosen), on a cell with text.
        QTRY_COMPARE(QApplication::activeWindow(), &list);
        QCOMPARE(QApplication::focusWidget(), list.MyList);
        QCOMPARE(list.MyList->currentIndex(), list.Model->index(0, 1));
        QCOMPARE(list.selectedRow(), -1);
        QCOMPARE(accessibleName(list.MyList), QString("Kunden"));
        // A click into the empty first column leaves the current cell on text.
        QTest::mouseClick(list.MyList->viewport(), Qt::LeftButton, {},
                          list.MyList->visualRect(list.Model->index(1, 0)).center());
        QCOMPARE(list.MyList->currentIndex(), list.Model->index(1, 1));
        // Sorting from the list's menu: Sortieren nach, then the name column.
        QTimer::singleShot(0, [&] {
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_S);
            QTRY_VERIFY(QApplication::activePopupWidget() != menu);
            QMenu* columns = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(columns);
            for (int i = 0; i < 15 && !(columns->activeAction() && columns->activeAction()->text() == "Name"); ++i)
                QTest::keyClick(columns, Qt::Key_Down);
            QTest::keyClick(columns, Qt::Key_Return);
        });
        QTest::keyClick(list.MyList, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(list.StatusBar1->panelText(3), QString("Name aufsteigend"));
        // (The offscreen platform gives the activation back to no window
        // when a popup closes.)
        list.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &list);
        list.MyList->setFocus();
        // Print and search by their keys.
        dlg().expectPrint(std::nullopt);
        QTest::keyClick(list.MyList, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(dlg().pending() == 0);
        QTest::keyClick(list.MyList, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(list.FindDialog1->isVisible());
        list.FindDialog1->hide();
        list.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &list);
        list.MyList->setFocus();
        // Down to the second row of the shown order and Enter takes it over.
        QTest::keyClick(list.MyList, Qt::Key_Home);
        QTest::keyClick(list.MyList, Qt::Key_Down);
        QTest::keyClick(list.MyList, Qt::Key_Return);
        QVERIFY(!list.isVisible());
    });
    // By name: Alpha, Beta, Gamma; the second is Beta.
    QCOMPARE(m_main->EditName->text(), QString("Beta"));
    QCOMPARE(m_main->CurrentRecord, 2);
}

void AccessibilityTest::toolBarsInOneLook()
{
    // The theme's one-colour pictures in every toolbar, each button its own.
    startMain();
    testing::storeMailSettings();
    mailing::TFormNewMail mail;
    listing::TFormListe list;
    recipients::TFormGrid grid;
    recipients::TFormImport import;
    for (QWidget* bar : {static_cast<QWidget*>(m_main->ToolBar1), static_cast<QWidget*>(mail.ToolBar1),
                         static_cast<QWidget*>(list.ToolBar1), static_cast<QWidget*>(grid.ToolBar1),
                         static_cast<QWidget*>(import.ToolBar1)}) {
        QMap<QString, QString> byPicture;
        for (const QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->objectName().startsWith("qt_"))
                continue;
            const QString picture = b->icon().name();
            const QString where = bar->window()->objectName() + "." + b->objectName();
            QVERIFY2(picture.endsWith("-symbolic"), qPrintable(where + " shows " + picture));
            QVERIFY2(!byPicture.contains(picture), qPrintable(where + " looks like " + byPicture[picture]));
            byPicture[picture] = where;
        }
    }
}

KTX_GUI_TEST_MAIN(AccessibilityTest)

} // namespace tst_accessibility

#include "tst_accessibility.moc"
