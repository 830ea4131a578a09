/*
 * Runs the modal customer list window. The opener fills the rows from a customer file, then shows
 * the window with ShowModal and afterwards reads KundenNr, KundenZeile, NewFileZeile and NewFile.
 * The rows sit in CustomerRows and reach the tree view through CustomerListModel. Sorting by a
 * header click or the context menu, the search dialog, printing and vCard export all read those
 * rows in their current display order. Saving writes that order to clients2.csv and records it, so
 * a later take-over can report the customer's position in the saved file. Every non-spontaneous
 * showing resets these results.
 */
#include "listing/gui/liste_window.h"

#include "common/gui/status_panels.h"
#include "customers/vcard_texts.h"
#include "customers/vcard_writer.h"
#include "listing/customer_list_save.h"
#include "listing/customer_list_search.h"
#include "listing/customer_list_sort.h"
#include "listing/gui/customer_list_model.h"
#include "listing/gui/find_dialog.h"
#include "listing/gui/list_print.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"
#include "platform/gui/wait_cursor.h"
#include "platform/help.h"


#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace listing {

using platform::guarded;

TFormListe::TFormListe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormListe"));
    setWindowTitle(QStringLiteral("Kundenliste"));
    setSizeGripEnabled(true);
    Model = new CustomerListModel(Rows, this);
    FindDialog1 = new FindDialog(this);

    buildToolBar();
    buildList();
    // Four status panels: 0 holds the items label, 1 the row count, 2 the sorted-by label and 3
    // the current sort's description.
    StatusBar1 = new common::StatusPanels({60, 80, 80, 200}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(MyList, 1);
    layout->addWidget(StatusBar1);

    // The printout uses the widths the operator sees.
    Rows.setWidthSource([header = MyList->header()](int column) { return header->sectionSize(column); });

    platform::onCommand(ToolButton1, &QToolButton::clicked, this, &TFormListe::ToolButton1Click);
    platform::onCommand(ToolButton2, &QToolButton::clicked, this, &TFormListe::ToolButton2Click);
    platform::onCommand(ToolButtonVCard, &QToolButton::clicked, this, &TFormListe::ToolButtonVCardClick);
    platform::onCommand(ToolButton3, &QToolButton::clicked, this, &TFormListe::ToolButton3Click);
    platform::onCommand(ToolButton4, &QToolButton::clicked, this, &TFormListe::ToolButton4Click);
    platform::onCommand(ButtonSave, &QToolButton::clicked, this, &TFormListe::ButtonSaveClick);
    platform::onCommand(ButtonDel, &QToolButton::clicked, this, &TFormListe::ButtonDelClick);
    // Header clicks go through the same sort handler as the context menu.
    platform::onCommand(MyList->header(), &QHeaderView::sectionClicked, this, &TFormListe::MyListColumnClick);
    // In single selection a double-click has already selected its row, so the take-over finds it.
    platform::onCommand(MyList, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            ToolButton1Click();
    });
    platform::onCommand(FindDialog1, &FindDialog::find, this, &TFormListe::FindDialog1Find);
    platform::onCommand(MyList, &QWidget::customContextMenuRequested, this, &TFormListe::showSortMenu);
    // Shift+F10 opens that menu at the current row, too.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), MyList, nullptr, nullptr, Qt::WidgetShortcut);
    // The menu opens at the bottom-left of the current cell; with no current index the rect is
    // empty.
    platform::onCommand(menuKey, &QShortcut::activated, this,
                        [this] { showSortMenu(MyList->visualRect(MyList->currentIndex()).bottomLeft()); });
    // Enter in the list takes the current customer over; a key event, not a
    // shortcut, so that Enter in the search dialog above it stays a search.
    platform::onKeyPress(MyList, {Qt::Key_Return, Qt::Key_Enter}, [this] { takeOverCurrentRow(); });
    platform::keyboardToolBar(ToolBar1);

    // F1 and F3 are caught anywhere in the window and handled in FormKeyDown.
    platform::onWindowKeys(this, {Qt::Key_F1, Qt::Key_F3}, [this](int key) { FormKeyDown(key); });
    ApplyLanguage();
}

TFormListe::~TFormListe()
{
    // The dialog hides its children only after our members are gone; the
    // header must not ask the model about rows that no longer exist.
    MyList->setModel(nullptr);
}

void TFormListe::FillCustomerList(const QString& customerFile)
{
    Model->fill(customerFile);
}

void TFormListe::clearRows()
{
    Model->clear();
}

int TFormListe::ShowModal()
{
    return exec();
}

void TFormListe::showEvent(QShowEvent* event)
{
    // Spontaneous shows, such as restoring a minimised window, keep the state; only a real showing
    // starts fresh.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormListe::FormShow()
{
    NewFile.clear();
    KundenNr.clear();
    KundenZeile = -1;
    NewFileZeile = -1;
    // Swapping with an empty vector also frees the memory of the old saved order.
    std::vector<qint32>().swap(m_savedOrder);
    SortDescending = true;
    // While SearchStart is 0, F3 does nothing (see FormKeyDown).
    SearchStart = 0;
    // The rows stand in file order: no sort indicator, no selection.
    MyList->header()->setSortIndicatorShown(false);
    MyList->clearSelection();
    MyList->setCurrentIndex({});
    MyList->scrollToTop();
    // The first row is current, not selected: the arrow keys start there
    // and a screen reader has a row to read.
    if (Rows.rowCount() > 0)
        MyList->selectionModel()->setCurrentIndex(Model->index(0, 1), QItemSelectionModel::NoUpdate);
    MyList->setFocus();

    // The window gets its starting size each time and is centred on the parent's frame or, with no
    // parent, on the screen.
    resize(790, 580);
    const QRect around = parentWidget() ? parentWidget()->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect());
    if (around.isValid())
        move(around.center() - QPoint(width() / 2, height() / 2));
    ApplyLanguage();
    // The row count goes into panel 1 after ApplyLanguage, which sets panels 0, 2 and 3 but not
    // this one.
    StatusBar1->setPanelText(1, QString::number(Rows.rowCount()));
}

void TFormListe::done(int result)
{
    // The modeless search window closes with the list, whether it was accepted or rejected.
    FindDialog1->hide();
    QDialog::done(result);
}

void TFormListe::ApplyLanguage()
{
    Texts = listeTexts(Sprache);
    setWindowTitle(Texts.caption);
    // The rows switch language before the model tells the header, so the header reads the new
    // captions.
    Rows.setLanguage(Sprache);
    Model->languageChanged();
    platform::setHint(ToolButton1, Texts.hintTakeOver);
    platform::setHint(ToolButton2, Texts.hintPrint);
    platform::setHint(ToolButtonVCard, customers::vcardTexts(Sprache).hintListExport);
    platform::setHint(ToolButton4, Texts.hintSearch);
    platform::setHint(ToolButton3, Texts.hintClose, QKeySequence(Qt::Key_Escape));
    platform::setHint(ButtonSave, Texts.hintSave);
    platform::setHint(ButtonDel, Texts.hintDiscard);
    MyList->setAccessibleName(Texts.listName);
    StatusBar1->setPanelText(0, Texts.itemsLabel);
    StatusBar1->setPanelText(2, Texts.sortedByLabel);
    StatusBar1->setPanelText(3, QString());
    FindDialog1->applyTexts(Texts);
}

void TFormListe::MyListColumnClick(int column)
{
    // clickHeader sets the sort column and direction before the sort. If Model->sort throws, the
    // rows keep their order and the rest of the lambda, including the indicator and the status
    // text, is skipped.
    clickHeader(column);
    guarded([&] {
        const platform::WaitCursor hourglass;
        Model->sort();
        StatusBar1->setPanelText(3, sortDescription(column, SortDescending, Sprache));
        MyList->header()->setSortIndicator(column, SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
        MyList->header()->setSortIndicatorShown(true);
        // After the rows have moved, the view scrolls to keep the current customer visible.
        if (MyList->currentIndex().isValid())
            MyList->scrollTo(MyList->currentIndex());
    });
}

int TFormListe::MyListCompare(qsizetype item1, qsizetype item2) const
{
    return listing::MyListCompare(Rows, item1, item2);
}

qsizetype TFormListe::selectedRow() const
{
    const QModelIndexList selected = MyList->selectionModel()->selectedRows();
    // The list allows single selection only, so the first selected row is the only one; with none,
    // -1.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TFormListe::selectRow(qsizetype row)
{
    const QModelIndex index = Model->index(int(row), 1);
    // Selects the whole row at column 1 and makes it current, replacing any earlier selection.
    MyList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                         | QItemSelectionModel::Rows);
}

void TFormListe::showMessage(const QString& text, const QString& caption)
{
    platform::dialogs().message(platform::MsgKind::Information, caption, text, platform::MsgButtons::Ok);
}

void TFormListe::FindDialog1Find()
{
    guarded([&] { FindNextMatch(); });
}

void TFormListe::FindNextMatch()
{
    const SearchResult result = findNextMatch(Rows, FindDialog1->findText(), FindDialog1->matchCase());
    switch (result.outcome) {
    case SearchOutcome::Ignored:
        break;
    case SearchOutcome::Found:
        selectRow(result.row);
        MyList->scrollTo(Model->index(int(result.row), 1));
        // Brings the list window forward from the search dialog, so the found row shows as active.
        activateWindow();
        MyList->setFocus();
        break;
    case SearchOutcome::NotFound:
        showMessage(Texts.notFound);
        break;
    case SearchOutcome::NoFurtherMatches:
        showMessage(Texts.noFurtherMatches);
        break;
    }
}

void TFormListe::ToolButton1Click()
{
    // The results are cleared first, so accepting with no selection gives an empty number and -1
    // for both lines.
    KundenNr.clear();
    KundenZeile = -1;
    NewFileZeile = -1;
    const qsizetype row = selectedRow();
    if (row >= 0) {
        KundenNr = Rows.cellText(row, 1);
        KundenZeile = Rows.recordLine(row);
        // The opener reloads the saved order before it shows the customer.
        const auto saved = std::find(m_savedOrder.begin(), m_savedOrder.end(), qint32(KundenZeile));
        if (saved != m_savedOrder.end())
            NewFileZeile = (saved - m_savedOrder.begin()) + 1;
    }
    // Accepts even with no row selected; the opener can tell that case by the empty KundenNr.
    accept();
}

void TFormListe::takeOverCurrentRow()
{
    const QModelIndex current = MyList->currentIndex();
    if (!current.isValid())
        return;
    // Selecting the current row first lets ToolButton1Click, which reads the selection, take it
    // over.
    selectRow(current.row());
    ToolButton1Click();
}

void TFormListe::ToolButton2Click()
{
    // Sprache is passed on, so the print dialog's language does not depend on the title text.
    guarded([&] { printCustomerList(Rows, Texts.printTitle, Sprache, DataPfad); });
}

void TFormListe::ToolButtonVCardClick()
{
    guarded([&] {
        const customers::VCardTexts texts = customers::vcardTexts(Sprache);
        const std::optional<QString> path = platform::dialogs().saveFile(
            {texts.exportCaption, QDir::homePath(), texts.defaultFileName, texts.fileFilter});
        if (!path)
            return;
        qsizetype count = 0;
        {
            const platform::WaitCursor hourglass;
            // Passing the rows' order exports the customers in the order shown, not in file order.
            count = customers::vcard::exportCustomers(Rows.store(), &Rows.order(), DataPfad, *path);
        }
        showMessage(texts.exported.arg(count).arg(QDir::toNativeSeparators(*path)), texts.exportCaption);
    });
}

void TFormListe::ToolButton3Click()
{
    reject();
}

void TFormListe::ToolButton4Click()
{
    const QRect frame = frameGeometry();
    // Places the search dialog a third of the way across and halfway down this window's frame.
    FindDialog1->move(int(std::lround(frame.left() + frame.width() / 3.0)),
                      int(std::lround(frame.top() + frame.height() / 2.0)));
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
    FindDialog1->FindText->setFocus();
}

void TFormListe::ButtonSaveClick()
{
    guarded([&] { SaveSortedList(); });
}

void TFormListe::SaveSortedList()
{
    const QString path = DataPfad + QStringLiteral("clients2.csv");
    // NewFile names only a file this showing wrote: the opener must never
    // take an older clients2.csv for the order shown here.
    bool written = false;
    {
        const platform::WaitCursor hourglass;
        written = writeSortedList(Rows, path);
    }
    // If writing failed, NewFile and the saved order keep their earlier values.
    if (!written)
        return;
    NewFile = path;
    // A snapshot taken at save time: later sorts do not change what the opener is told about the
    // saved file.
    m_savedOrder = Rows.order();
    showMessage(Texts.dataSaved + QStringLiteral(": ") + path, Texts.saveCaption);
}

void TFormListe::ButtonDelClick()
{
    guarded([&] {
        // Nothing happens when this showing saved no file or the file is already gone.
        if (NewFile.isEmpty() || !platform::fileExists(NewFile))
            return;
        platform::deleteFile(NewFile);
        NewFile.clear();
        // With the order forgotten, a later take-over leaves NewFileZeile at -1.
        std::vector<qint32>().swap(m_savedOrder);
        showMessage(Texts.sortingDeleted, QString::fromUtf16(kSortingDeletedCaption));
    });
}

void TFormListe::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F1:
        platform::help().showHelp(platform::helpcontext::CustomerList, Sprache);
        break;
    case Qt::Key_F3:
        // F3 repeats the last search only after one has run, which is when SearchStart is above 0.
        if (SearchStart > 0)
            guarded([&] { FindNextMatch(); });
        break;
    default:
        break;
    }
}

} // namespace listing
