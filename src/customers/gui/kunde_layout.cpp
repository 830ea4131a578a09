// The main window's controls: toolbar, menu, the field area and the status bar.
#include "customers/gui/kunde.h"

#include "common/gui/field_validator.h"
#include "common/gui/status_panels.h"
#include "customers/gui/product_box.h"
#include "platform/command_guard.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace customers {

using platform::ensureIconTheme;
using platform::themeIcon;
using platform::toolButton;

namespace {

QLabel* fieldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A field edit holds values of any length: QLineEdit would cut a value from
// the file at 32 767 characters, and the next save would write it cut.
void holdAnyLength(QLineEdit* e, int maxTyped = 0)
{
    // Raising the limit to the int maximum removes the cut; the validator then decides what may be
    // typed.
    e->setMaxLength(std::numeric_limits<int>::max());
    // maxTyped goes to the validator; only the street-number field passes a value, 10.
    e->setValidator(new common::FieldValidator(e, maxTyped));
}

QLineEdit* fieldEdit(QWidget* parent, const char* name, int maxTyped = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    holdAnyLength(e, maxTyped);
    return e;
}

// One row of the field area: labels above their controls; each column gets a
// share of the width in proportion to its designed width.
class FieldRow {
public:
    explicit FieldRow(QVBoxLayout* area)
        : m_grid(new QGridLayout)
    {
        m_grid->setHorizontalSpacing(6);
        m_grid->setVerticalSpacing(1);
        area->addLayout(m_grid);
    }
    // Each add takes one column: its label in grid row 0, its control in row 1. The buddy lets the
    // label's mnemonic put the focus in the control.
    void add(QLabel* label, QWidget* control, int designWidth)
    {
        if (label) {
            label->setBuddy(control);
            m_grid->addWidget(label, 0, m_column);
        }
        control->setMinimumWidth(20);
        // Minimum width 20 with an Ignored horizontal policy makes the column stretch alone divide
        // the width, whatever the controls' size hints.
        control->setSizePolicy(QSizePolicy::Ignored, control->sizePolicy().verticalPolicy());
        m_grid->addWidget(control, 1, m_column);
        // E.g. row 1 has 112, 74 and 96: the number field gets 112/282, about 40 % of the width.
        m_grid->setColumnStretch(m_column, designWidth);
        ++m_column;
    }
    // A note in the label row, at the right end of the column's control.
    void addNote(QWidget* note, int column)
    {
        // The note shares the label row with the column's label, at the cell's right edge, and
        // takes no column of its own.
        m_grid->addWidget(note, 0, column, Qt::AlignRight | Qt::AlignBottom);
    }
    // A small button beside the previous control.
    void addButton(QWidget* button)
    {
        m_grid->addWidget(button, 1, m_column, Qt::AlignVCenter);
        // Stretch 0 keeps the button at its own size; only field columns grow.
        m_grid->setColumnStretch(m_column, 0);
        ++m_column;
    }

private:
    QGridLayout* m_grid;
    int m_column = 0;
};

} // namespace

void TFormKunde::buildMenu()
{
    // Object names let each action be found by name.
    auto named = [](QAction* action, const char* name) {
        action->setObjectName(QLatin1String(name));
        return action;
    };
    auto item = [&](QMenu* menu, const char* name, const QIcon& icon = {}) {
        return named(menu->addAction(icon, QString()), name);
    };
    auto submenu = [&](const char* name, const QIcon& icon = {}) {
        // The lambdas read PopupMenu1 only when called, so it must be created before the first
        // submenu call below.
        QMenu* menu = PopupMenu1->addMenu(icon, QString());
        named(menu->menuAction(), name);
        return menu;
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* language = submenu("Sprache1");
    Sprache1 = language->menuAction();
    Englisch1 = item(language, "Englisch1");
    Deutsch1 = item(language, "Deutsch1");
    // The language shown is marked (ApplyLanguage).
    auto* languages = new QActionGroup(language);
    for (QAction* a : {Englisch1, Deutsch1})
        languages->addAction(a)->setCheckable(true);
    // Each icon lists theme names to try, with a standard style pixmap as the fallback.
    QMenu* print = submenu("Drucken1", themeIcon({"document-print"}, QStyle::SP_FileIcon));
    Drucken1 = print->menuAction();
    Adressen1 = item(print, "Adressen1");
    Liste1 = item(PopupMenu1, "Liste1", themeIcon({"view-list"}, QStyle::SP_FileDialogDetailedView));
    Exportieren1 = item(PopupMenu1, "Exportieren1", themeIcon({"document-export", "document-save-as"},
                                                              QStyle::SP_DialogSaveButton));
    Importieren1 = item(PopupMenu1, "Importieren1", themeIcon({"document-import", "document-open"},
                                                              QStyle::SP_DialogOpenButton));
    NachUpdatessuchen1 = item(PopupMenu1, "NachUpdatessuchen1",
                              themeIcon({"software-update-available", "system-software-update"},
                                        QStyle::SP_BrowserReload));
    Hilfe1 = item(PopupMenu1, "Hilfe1", themeIcon({"help-browser", "help-contents"}, QStyle::SP_DialogHelpButton));
    PopupMenu1->addSeparator();
    berKtxClient1 = item(PopupMenu1, "berKtxClient1", themeIcon({"help-about"}, QStyle::SP_MessageBoxInformation));
    PopupMenu1->addSeparator();
    Beenden1 = item(PopupMenu1, "Beenden1", themeIcon({"application-exit"}, QStyle::SP_DialogCloseButton));

    // Printing and quitting by key also while the menu is closed. (F1 is
    // the window's own key: as the help item's shortcut too, it would be
    // ambiguous and do nothing.)
    Adressen1->setShortcut(QKeySequence::Print);
    Beenden1->setShortcut(QKeySequence::Quit);
    // As actions of the window, the two shortcuts work while the popup menu is closed.
    addAction(Adressen1);
    addAction(Beenden1);
}

void TFormKunde::buildToolBar()
{
    // Called before the toolbar's icons are looked up.
    ensureIconTheme();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    // With the toggle hidden and the window's context menu off, the toolbar cannot be hidden by
    // right-clicking.
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    // The button is written into the member pointer passed by reference, so each member is set
    // when add returns.
    auto add = [&](QToolButton*& button, const char* name, std::initializer_list<const char*> icons,
                   QStyle::StandardPixmap fallback) {
        button = toolButton(ToolBar1, name, themeIcon(icons, fallback));
        ToolBar1->addWidget(button);
    };
    add(Button1, "Button1", {"go-first"}, QStyle::SP_MediaSkipBackward);
    add(Button2, "Button2", {"go-previous"}, QStyle::SP_ArrowBack);
    add(Button3, "Button3", {"document-new"}, QStyle::SP_FileIcon);
    add(Button4, "Button4", {"go-next"}, QStyle::SP_ArrowForward);
    add(Button5, "Button5", {"go-last"}, QStyle::SP_MediaSkipForward);
    add(Button6, "Button6", {"document-save"}, QStyle::SP_DialogSaveButton);
    add(Button7, "Button7", {"edit-delete"}, QStyle::SP_TrashIcon);
    add(Button8, "Button8", {"edit-find", "system-search"}, QStyle::SP_FileDialogContentsView);
    add(ButtonFree, "ButtonFree", {"changes-allow", "object-unlocked"}, QStyle::SP_DialogResetButton);
    ToolBar1->addSeparator();
    add(Button10, "Button10", {"mail-send", "internet-mail"}, QStyle::SP_DialogYesButton);
    add(Button11, "Button11", {"x-office-address-book"}, QStyle::SP_FileDialogListView);
    add(Button9, "Button9", {"preferences-system", "emblem-system"}, QStyle::SP_ComputerIcon);
    add(Button12, "Button12", {"open-menu", "application-menu"}, QStyle::SP_TitleBarMenuButton);
    // PopupMenu1 comes from buildMenu, which therefore has to run before this method.
    Button12->setMenu(PopupMenu1);
    // The arrow part opens the menu; the main part emits clicked, which connectHandlers sends to
    // Button12Click.
    Button12->setPopupMode(QToolButton::MenuButtonPopup);

    // The desktop's keys for the common commands; Alt with the arrows and
    // with Home and End walks through the records as through pages.
    Button1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    Button2->setShortcut(QKeySequence::Back);
    Button3->setShortcut(QKeySequence::New);
    Button4->setShortcut(QKeySequence::Forward);
    Button5->setShortcut(QKeySequence(Qt::ALT | Qt::Key_End));
    Button6->setShortcut(QKeySequence::Save);
    Button8->setShortcut(QKeySequence::Find);
}

void TFormKunde::buildFieldArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("FieldArea"));
    auto* rows = new QVBoxLayout(area);
    rows->setContentsMargins(10, 6, 10, 6);
    rows->setSpacing(5);
    QWidget* p = area;

    // Label texts here are only initial; ApplyLanguage sets all seventeen labels.
    Label3 = fieldLabel(p, "Label3", QString());
    Label10 = fieldLabel(p, "Label10", QString());
    Label13 = fieldLabel(p, "Label13", QString());
    Label4 = fieldLabel(p, "Label4", QStringLiteral("Name"));
    Label5 = fieldLabel(p, "Label5", QString());
    Label16 = fieldLabel(p, "Label16", QString());
    Label11 = fieldLabel(p, "Label11", QStringLiteral("Email"));
    Label6 = fieldLabel(p, "Label6", QString());
    Label12 = fieldLabel(p, "Label12", QString());
    Label9 = fieldLabel(p, "Label9", QString());
    Label7 = fieldLabel(p, "Label7", QString());
    Label8 = fieldLabel(p, "Label8", QString());
    Label14 = fieldLabel(p, "Label14", QString());
    Label17 = fieldLabel(p, "Label17", QString());
    Label15 = fieldLabel(p, "Label15", QStringLiteral("Fax"));
    Label2 = fieldLabel(p, "Label2", QString());
    Label1 = fieldLabel(p, "Label1", QString());

    EditNumber = fieldEdit(p, "EditNumber");
    EditDatum = fieldEdit(p, "EditDatum");
    ComboAnrede = new QComboBox(p);
    ComboAnrede->setObjectName(QStringLiteral("ComboAnrede"));
    // NoInsert keeps a typed title out of the title list.
    ComboAnrede->setEditable(true);
    ComboAnrede->setInsertPolicy(QComboBox::NoInsert);
    // The combo has a line edit only once it is editable, so this must follow setEditable(true).
    holdAnyLength(ComboAnrede->lineEdit());
    EditName = fieldEdit(p, "EditName");
    EditVorname = fieldEdit(p, "EditVorname");
    EditCompany = fieldEdit(p, "EditCompany");
    Editmail = fieldEdit(p, "Editmail");
    EditStreet = fieldEdit(p, "EditStreet");
    EditSNum = fieldEdit(p, "EditSNum", 10);
    EditLand = fieldEdit(p, "EditLand");
    EditPLZ = fieldEdit(p, "EditPLZ");
    EditCity = fieldEdit(p, "EditCity");
    EditPhone = fieldEdit(p, "EditPhone");
    EditMobile = fieldEdit(p, "EditMobile");
    EditFax = fieldEdit(p, "EditFax");

    auto* productBox = new ProductBox(p);
    // ComboBox1 holds a ProductBox; the static_cast in connectHandlers depends on this.
    ComboBox1 = productBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(8);
    ComboBox1->setMaxVisibleItems(15);

    Memo1 = new QPlainTextEdit(p);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the memo instead of inserting a tab character, so the tab order below reaches the
    // buttons.
    Memo1->setTabChangesFocus(true);

    BitBtn1 = toolButton(p, "BitBtn1", themeIcon({"mail-message-new", "mail-send"}, QStyle::SP_DialogYesButton));
    BtnTel = toolButton(p, "BtnTel", themeIcon({"call-start", "phone"}, QStyle::SP_DialogYesButton));
    for (QToolButton* b : {BitBtn1, BtnTel}) {
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(false);
        b->setFixedSize(28, 25);
        // The two buttons take the focus by Tab only, not by click, so clicking them leaves the
        // focus in the field.
        b->setFocusPolicy(Qt::TabFocus);
    }

    // Creates BtnOptOut and LabelOptOut, which row 4 places, so it must run before the rows are
    // built.
    buildOptOutControls(p);

    // Rows are stacked top to bottom in the order they are constructed.
    FieldRow row1(rows);
    row1.add(Label3, EditNumber, 112);
    row1.add(Label10, EditDatum, 74);
    row1.add(Label13, ComboAnrede, 96);
    FieldRow row2(rows);
    row2.add(Label4, EditName, 190);
    row2.add(Label5, EditVorname, 100);
    FieldRow row3(rows);
    row3.add(Label16, EditCompany, 294);
    FieldRow row4(rows);
    row4.add(Label11, Editmail, 295);
    row4.addButton(BitBtn1);
    row4.addButton(BtnOptOut);
    // Column 0 of row 4 is the e-mail field, so the opt-out note sits above its right end.
    row4.addNote(LabelOptOut, 0);
    FieldRow row5(rows);
    row5.add(Label6, EditStreet, 227);
    row5.add(Label12, EditSNum, 62);
    FieldRow row6(rows);
    row6.add(Label9, EditLand, 59);
    row6.add(Label7, EditPLZ, 63);
    row6.add(Label8, EditCity, 164);
    FieldRow row7(rows);
    row7.add(Label14, EditPhone, 140);
    row7.add(Label17, EditMobile, 147);
    row7.addButton(BtnTel);
    FieldRow row8(rows);
    row8.add(Label15, EditFax, 139);
    row8.add(Label2, ComboBox1, 148);
    FieldRow row9(rows);
    row9.add(Label1, Memo1, 295);
    // Ignored keeps the memo's width set by its stretch; Expanding lets it take the height left
    // over.
    Memo1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    Memo1->setMinimumHeight(60);

    // Tab order: the fields in file order, then products, mail, opt-out and dial buttons.
    const QList<QWidget*> order = {EditNumber, EditDatum, ComboAnrede, EditName, EditVorname, EditCompany,
                                   Editmail, EditStreet, EditSNum, EditLand, EditPLZ, EditCity, EditPhone,
                                   EditMobile, EditFax, ComboBox1, Memo1, BitBtn1, BtnOptOut, BtnTel};
    // Each neighbouring pair is chained: 20 widgets give 19 calls.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    setCentralWidget(area);
}

void TFormKunde::buildStatusBar()
{
    // Panel 1 shows the record count and panel 2 the state text; the texts set here stand until
    // the first status update.
    StatusBar = new common::StatusPanels({10, 150, 100}, this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->panel(0)->setAlignment(Qt::AlignCenter);
    StatusBar->setPanelText(1, QStringLiteral("Kunden:"));
    StatusBar->setPanelText(2, QStringLiteral("Daten"));
    setStatusBar(StatusBar);
}

void TFormKunde::connectHandlers()
{
    // Every button and menu command goes through platform::onCommand; only the timer below is
    // connected directly.
    auto click = [this](QToolButton* button, void (TFormKunde::*handler)()) {
        platform::onCommand(button, &QToolButton::clicked, this, handler);
    };
    click(Button1, &TFormKunde::Button1Click);
    click(Button2, &TFormKunde::Button2Click);
    click(Button3, &TFormKunde::Button3Click);
    click(Button4, &TFormKunde::Button4Click);
    click(Button5, &TFormKunde::Button5Click);
    click(Button6, &TFormKunde::Button6Click);
    click(Button7, &TFormKunde::Button7Click);
    click(Button8, &TFormKunde::Button8Click);
    click(ButtonFree, &TFormKunde::ButtonFreeClick);
    click(Button12, &TFormKunde::Button12Click);
    click(Button10, &TFormKunde::Button10Click);
    click(Button11, &TFormKunde::Button11Click);
    click(Button9, &TFormKunde::Button9Click);
    click(BitBtn1, &TFormKunde::BitBtn1Click);
    click(BtnTel, &TFormKunde::BtnTelClick);
    platform::onCommand(Englisch1, &QAction::triggered, this, &TFormKunde::Englisch1Click);
    platform::onCommand(Deutsch1, &QAction::triggered, this, &TFormKunde::Deutsch1Click);
    platform::onCommand(Beenden1, &QAction::triggered, this, &TFormKunde::Beenden1Click);
    platform::onCommand(Hilfe1, &QAction::triggered, this, &TFormKunde::Hilfe1Click);
    platform::onCommand(Liste1, &QAction::triggered, this, &TFormKunde::Liste1Click);
    platform::onCommand(NachUpdatessuchen1, &QAction::triggered, this, &TFormKunde::NachUpdatessuchen1Click);
    platform::onCommand(berKtxClient1, &QAction::triggered, this, &TFormKunde::berKtxClient1Click);
    platform::onCommand(Adressen1, &QAction::triggered, this, &TFormKunde::Adressen1Click);
    platform::onCommand(Exportieren1, &QAction::triggered, this, &TFormKunde::Exportieren1Click);
    platform::onCommand(Importieren1, &QAction::triggered, this, &TFormKunde::Importieren1Click);
    // The cast holds only because ComboBox1 was created as a ProductBox in buildFieldArea.
    platform::onCommand(static_cast<ProductBox*>(ComboBox1), &ProductBox::chosen, this, &TFormKunde::ComboBox1Select);
    // Timer1 is not created here; it must exist before this runs, or the timeout never reaches
    // Timer1Timer.
    connect(Timer1, &QTimer::timeout, this, &TFormKunde::Timer1Timer);

    // The toolbar is one stop of the Tab key; the window opens with the
    // focus in the first field.
    platform::keyboardToolBar(ToolBar1);
    // The keyboard's menu key is passed to FormKeyDown as Key_Menu.
    platform::onMenuKeys(this, [this] { FormKeyDown(Qt::Key_Menu); });
}

} // namespace customers
