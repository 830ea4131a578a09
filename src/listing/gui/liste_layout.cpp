// The customer list window's controls: toolbar, list and status bar.
#include "listing/gui/liste_window.h"

#include "common/gui/status_panels.h"
#include "listing/gui/customer_list_model.h"
#include "listing/gui/find_dialog.h"
#include "platform/gui/theme_icons.h"

#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace listing {

using platform::themeIcon;

void TFormListe::buildToolBar()
{
    platform::ensureIconTheme();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    // Creates a toolbar button, stores it in the member passed by reference and adds it to the
    // bar. The icon names are tried in order, and the style pixmap is used when none is found.
    auto add = [&](QToolButton*& button, const char* name, std::initializer_list<const char*> icons,
                   QStyle::StandardPixmap fallback) {
        button = platform::toolButton(ToolBar1, name, themeIcon(icons, fallback));
        ToolBar1->addWidget(button);
    };
    // The order of the add calls is the order on the toolbar; the close button sits apart behind
    // the separator.
    add(ToolButton1, "ToolButton1", {"go-jump", "document-import"}, QStyle::SP_DialogApplyButton);
    add(ToolButton2, "ToolButton2", {"document-print"}, QStyle::SP_FileIcon);
    add(ToolButtonVCard, "ToolButtonVCard", {"x-office-address-book", "contact-new", "document-export"},
        QStyle::SP_DialogSaveButton);
    add(ToolButton4, "ToolButton4", {"edit-find", "system-search"}, QStyle::SP_FileDialogContentsView);
    add(ButtonSave, "ButtonSave", {"document-save"}, QStyle::SP_DialogSaveButton);
    add(ButtonDel, "ButtonDel", {"edit-delete", "edit-clear"}, QStyle::SP_TrashIcon);
    ToolBar1->addSeparator();
    add(ToolButton3, "ToolButton3", {"window-close", "application-exit"}, QStyle::SP_DialogCloseButton);
    // Standard key sequences, so the print, find and save keys follow the platform's usual
    // bindings.
    ToolButton2->setShortcut(QKeySequence::Print);
    ToolButton4->setShortcut(QKeySequence::Find);
    ButtonSave->setShortcut(QKeySequence::Save);
}

void TFormListe::buildList()
{
    MyList = new QTreeView(this);
    MyList->setObjectName(QStringLiteral("MyList"));
    // No root decoration and no expanding: the tree view acts as a flat list of rows.
    MyList->setRootIsDecorated(false);
    MyList->setItemsExpandable(false);
    MyList->setUniformRowHeights(true); // what makes half a million rows cheap
    MyList->setAllColumnsShowFocus(true);
    MyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    MyList->setSelectionMode(QAbstractItemView::SingleSelection);
    MyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MyList->setSortingEnabled(false); // header clicks sort through MyListColumnClick
    MyList->setTextElideMode(Qt::ElideRight);
    MyList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The selection stays visible while the search dialog has the focus.
    QPalette palette = MyList->palette();
    // The inactive highlight colours are copied from the active ones, so a row keeps its highlight
    // when the window loses the focus.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    MyList->setPalette(palette);
    MyList->setModel(Model);

    QHeaderView* header = MyList->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // A small minimum lets narrow columns such as the empty first one keep the width from the
    // column table.
    header->setMinimumSectionSize(4);
    for (int c = 0; c < kCustomerListColumnCount; ++c)
        header->resizeSection(c, customerListColumns()[size_t(c)].width);

    // The current cell never rests on the empty first column, which a
    // screen reader would read as nothing.
    connect(MyList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Moving the current index to column 1 fires currentChanged again, but with column 1, so
        // it does not loop. NoUpdate leaves the selection as it is.
        if (current.isValid() && current.column() == 0)
            MyList->selectionModel()->setCurrentIndex(current.siblingAtColumn(1), QItemSelectionModel::NoUpdate);
    });
    // Sorting without the mouse: the list's context menu names the columns.
    MyList->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TFormListe::showSortMenu(const QPoint& at)
{
    QMenu menu(this);
    QMenu* sortBy = menu.addMenu(Texts.sortBy);
    // Starts at column 1: the empty first column is not offered. The column number stored in each
    // action's data is handed to the same handler a header click uses.
    for (int c = 1; c < kCustomerListColumnCount; ++c) {
        QAction* column = sortBy->addAction(Model->headerData(c, Qt::Horizontal).toString());
        column->setData(c);
    }
    // exec blocks until the menu closes and returns null if nothing was chosen; then nothing
    // happens.
    if (const QAction* chosen = menu.exec(MyList->viewport()->mapToGlobal(at)))
        MyListColumnClick(chosen->data().toInt());
}

} // namespace listing
