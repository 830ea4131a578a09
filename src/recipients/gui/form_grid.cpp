/*
 * A dialog that edits a recipient list in a table view over RecipientTableModel, which is built on
 * the Table and Sort members, with a toolbar whose fifteen buttons each map to one click handler
 * and a status bar that shows a line count and the file name. Every show made by the program
 * resets the state, works out the list file (the default list in DataPath, or one picked in an
 * open dialog when that file is missing), loads it and centres the window. The import window
 * writes into the same table: it asks mayDropTable before it replaces the rows and marks the
 * editor changed afterwards. Every way of closing passes through FormCloseQuery, which may offer
 * to save.
 */
#include "recipients/gui/form_grid.h"

#include "common/gui/status_panels.h"
#include "common/trimmed.h"
#include "mailing/recipient_list.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"
#include "platform/help.h"
#include "recipients/gui/form_import.h"
#include "recipients/gui/form_loeschen.h"
#include "recipients/gui/recipient_table_model.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace recipients {

namespace {

// The cell editor hands every keystroke to the table at once, as the cell's
// text changes while the operator types.
class TypingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor reports every keystroke through commitData, so the model sees the text while it
    // is typed; its cellEdited signal then reaches StringGrid1SetEditText.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // A line editor cuts its text at 32 767 characters by default, and
            // would write the cut value back when the current cell moves on.
            line->setMaxLength(std::numeric_limits<int>::max());
            // commitData is a signal and so not const, which is why the const createEditor casts
            // this. The connection lives only as long as the editor and the delegate.
            connect(line, &QLineEdit::textEdited, this, [this, line] {
                emit const_cast<TypingDelegate*>(this)->commitData(line);
            });
        }
        return editor;
    }
    // The cell follows the editor, not the other way round: the caret stays
    // where the operator types.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // When the model echoes a keystroke that was just committed, the texts are equal and the
        // editor is left as it is. A value that differs, because something else changed the cell,
        // is still copied into the editor.
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

// The single height of every row; the vertical header is fixed to it.
constexpr int kRowHeight = 24;
// The smallest width of the number column; numberColumnWidth widens it for long row numbers.
constexpr int kNumberColumnWidth = 30;

} // namespace

TFormGrid::TFormGrid(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGrid"));
    setSizeGripEnabled(true);
    // The model must exist before buildTable, because buildTable gives it to the view.
    Model = new RecipientTableModel(Table, Sort, this);
    FormLoeschen = new TFormLoeschen(this);
    FormImport = new TFormImport(this);
    // This filter is used by FormShow's open dialog.
    m_openFilter = QString::fromUtf16(kListFilter);

    buildToolBar();
    buildTable();
    // Panel 0 a little wider than 80 px, so that a six-digit count fits.
    StatusBar1 = new common::StatusPanels({100, 400}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(StatusBar1);

    // Each button is paired with its handler. The button pointers were filled by buildToolBar
    // above, so this must come after it.
    const std::pair<QToolButton*, void (TFormGrid::*)()> handlers[] = {
        {ToolButton1, &TFormGrid::ToolButton1Click},   {ToolButton3, &TFormGrid::ToolButton3Click},
        {ToolButton9, &TFormGrid::ToolButton9Click},   {ToolButton5, &TFormGrid::ToolButton5Click},
        {ToolButton10, &TFormGrid::ToolButton10Click}, {ToolButton4, &TFormGrid::ToolButton4Click},
        {ToolButton7, &TFormGrid::ToolButton7Click},   {ToolButton8, &TFormGrid::ToolButton8Click},
        {ToolButton11, &TFormGrid::ToolButton11Click}, {ToolButton12, &TFormGrid::ToolButton12Click},
        {ToolButton16, &TFormGrid::ToolButton16Click}, {ToolButton2, &TFormGrid::ToolButton2Click},
        {ToolButton17, &TFormGrid::ToolButton17Click}, {ToolButton14, &TFormGrid::ToolButton14Click},
        {ToolButton15, &TFormGrid::ToolButton15Click}};
    for (const auto& [button, handler] : handlers)
        platform::onCommand(button, &QToolButton::clicked, this, handler);
    connect(Model, &RecipientTableModel::cellEdited, this, &TFormGrid::StringGrid1SetEditText);
    keepCurrentCellAcrossReset();
    // Before it replaces the rows, the import window asks the editor whether the current table may
    // be dropped.
    FormImport->MayReplace = [this] { return mayDropTable(); };
    // After an import, Changed is set, so closing the window offers to save.
    connect(FormImport, &TFormImport::tableImported, this, &TFormGrid::setChanged);

    resize(780, 528);
    platform::onWindowKeys(this, {Qt::Key_F1}, [this](int key) { FormKeyDown(key); });
    // kLoadedLinesLabel is the German label and is used in both languages. trimmed() drops the
    // trailing blank that is meant to stand before a count.
    StatusBar1->setPanelText(0, QString::fromUtf16(kLoadedLinesLabel).trimmed());
    // Tab moves between the cells; Ctrl+Tab goes on to the toolbar.
    platform::keyboardToolBar(ToolBar1);
    // This fills the texts before the first show; FormShow applies them again on every show.
    ApplyLanguage();
}

TFormGrid::~TFormGrid() = default;

void TFormGrid::buildToolBar()
{
    // The icon theme is set up before the themeIcon lookups below, which each have a standard
    // pixmap as fallback.
    platform::ensureIconTheme();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    // The button is assigned through a reference to the member pointer, so the handler table and
    // the hint table find it later.
    auto add = [&](QToolButton*& button, const char* name, std::initializer_list<const char*> icons,
                   QStyle::StandardPixmap fallback) {
        button = platform::toolButton(ToolBar1, name, platform::themeIcon(icons, fallback));
        ToolBar1->addWidget(button);
    };
    add(ToolButton1, "ToolButton1", {"document-new"}, QStyle::SP_FileIcon);
    add(ToolButton3, "ToolButton3", {"document-open"}, QStyle::SP_DialogOpenButton);
    add(ToolButton9, "ToolButton9", {"document-save"}, QStyle::SP_DialogSaveButton);
    add(ToolButton5, "ToolButton5", {"list-add"}, QStyle::SP_ArrowDown);
    add(ToolButton10, "ToolButton10", {"list-remove"}, QStyle::SP_ArrowUp);
    add(ToolButton4, "ToolButton4", {"document-save-as"}, QStyle::SP_DriveFDIcon);
    ToolBar1->addSeparator();
    add(ToolButton7, "ToolButton7", {"edit-copy"}, QStyle::SP_FileLinkIcon);
    add(ToolButton8, "ToolButton8", {"edit-paste"}, QStyle::SP_DialogApplyButton);
    add(ToolButton11, "ToolButton11", {"edit-clear-all", "edit-clear"}, QStyle::SP_TrashIcon);
    // Each command its own picture: a paper clip puts a file's path in the
    // cell, the arrow to the bottom fills the column down, the eye shows a
    // file, the sheet brings a CSV table in.
    add(ToolButton12, "ToolButton12", {"mail-attachment", "insert-link"}, QStyle::SP_DirOpenIcon);
    add(ToolButton16, "ToolButton16", {"go-bottom", "go-down"}, QStyle::SP_FileDialogEnd);
    add(ToolButton2, "ToolButton2", {"view-reveal", "document-print-preview"}, QStyle::SP_FileDialogContentsView);
    ToolBar1->addSeparator();
    add(ToolButton17, "ToolButton17", {"x-office-spreadsheet", "document-import"}, QStyle::SP_FileDialogDetailedView);
    add(ToolButton14, "ToolButton14", {"help-browser", "help-contents"}, QStyle::SP_DialogHelpButton);
    ToolBar1->addSeparator();
    add(ToolButton15, "ToolButton15", {"window-close", "application-exit"}, QStyle::SP_DialogCloseButton);
    // Four buttons also answer to the platform's standard New, Open, Save and Save As keys.
    ToolButton1->setShortcut(QKeySequence::New);
    ToolButton3->setShortcut(QKeySequence::Open);
    ToolButton9->setShortcut(QKeySequence::Save);
    ToolButton4->setShortcut(QKeySequence::SaveAs);
}

void TFormGrid::buildTable()
{
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(Model);
    StringGrid1->setItemDelegate(new TypingDelegate(StringGrid1));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    StringGrid1->setFont(font);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key press or click on a cell starts editing it.
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->setTabKeyNavigation(true);
    StringGrid1->setWordWrap(false);
    // The row numbers are held in column 0 of the model, so the vertical header is not needed.
    StringGrid1->verticalHeader()->hide();
    // Uniform rows keep 100 000 rows cheap to lay out and paint.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setSectionsClickable(false); // presses go to StringGrid1MouseDown
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The fixed cells' colour; a style sheet would also take the captions' alignment.
    QPalette fixed = header->palette();
    fixed.setColor(QPalette::Button, QColor(233, 236, 232));
    fixed.setColor(QPalette::Window, QColor(233, 236, 232));
    header->setPalette(fixed);
    // Presses on the captions and on the cells both reach eventFilter.
    header->viewport()->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);
}

void TFormGrid::showEvent(QShowEvent* event)
{
    // Only shows made by the program, through show or exec, reload the list. A spontaneous show
    // from the window system, such as restoring a minimised window, keeps the table and its
    // changes.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormGrid::FormShow()
{
    // The list is freshly loaded, so nothing counts as changed, and the next close will ask again.
    m_closing = false;
    Changed = false;
    ClearGrid();
    ResetSortState();
    // The default list name is appended to DataPath without a separator of its own.
    if (common::isBlank(FItems))
        FItems = DataPath + QString::fromUtf16(mailing::kDefaultListName);
    // When the file is missing, the dialog opens in DataPath with the default name. If it is
    // cancelled, FItems keeps its value and LoadList still runs on it.
    if (!platform::fileExists(FItems)) {
        platform::FileDialogRequest request;
        request.folder = DataPath;
        request.fileName = QString::fromUtf16(mailing::kDefaultListName);
        request.filter = m_openFilter;
        if (const std::optional<QString> chosen = platform::dialogs().openFile(request))
            FItems = *chosen;
    }
    LoadList();
    // The widths are set after the load, because the number column's width depends on how many
    // rows there are.
    FormResize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    showFileName();
    // Column 1 (Name) of the first list row.
    SetCurrentCell(1, 1);
    ApplyLanguage();
}

void TFormGrid::ApplyLanguage()
{
    Texts = gridTexts(Language);
    setWindowTitle(Texts.caption);
    Model->setHeaders(Texts.headers);
    const std::pair<QToolButton*, const QString*> hints[] = {
        {ToolButton1, &Texts.hintNew},         {ToolButton3, &Texts.hintLoad},
        {ToolButton9, &Texts.hintSave},        {ToolButton5, &Texts.hintInsertRow},
        {ToolButton10, &Texts.hintRemoveRow},  {ToolButton4, &Texts.hintSaveAs},
        {ToolButton7, &Texts.hintCopy},        {ToolButton8, &Texts.hintPaste},
        {ToolButton11, &Texts.hintClear},      {ToolButton12, &Texts.hintInsertFile},
        {ToolButton16, &Texts.hintDuplicate},  {ToolButton2, &Texts.hintViewFile},
        {ToolButton17, &Texts.hintImport},     {ToolButton14, &Texts.hintHelp},
        {ToolButton15, &Texts.hintQuit}};
    for (const auto& [button, hint] : hints)
        platform::setHint(button, *hint);
    // This second call replaces ToolButton14's hint from the loop with one that shows the F1 key.
    platform::setHint(ToolButton14, Texts.hintHelp, QKeySequence(Qt::Key_F1));
    StringGrid1->setAccessibleName(Texts.tableName);
    showOptOuts();
}

void TFormGrid::FormKeyDown(int key)
{
    // F1 is the only key registered for this window in the constructor.
    if (key == Qt::Key_F1)
        ToolButton14Click();
}

void TFormGrid::ToolButton14Click()
{
    platform::help().showHelp(platform::helpcontext::RecipientList, Language);
}

void TFormGrid::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFormGrid::FormResize()
{
    // 55 px are kept for the number column and the frame, and the seven data columns share the
    // rest, each at least 20 px. For example, a view 755 px wide gives (755 − 55) / 7 = 100 px per
    // column.
    const int width = (StringGrid1->width() - 55) / 7;
    StringGrid1->horizontalHeader()->setDefaultSectionSize(std::max(width, 20));
    for (int c = 1; c < kColumnCount; ++c)
        StringGrid1->setColumnWidth(c, std::max(width, 20));
    StringGrid1->setColumnWidth(0, numberColumnWidth());
}

int TFormGrid::numberColumnWidth() const
{
    // 30 px, or what the longest row number needs (a list of 100 000 rows).
    const QString widest = QString::number(Table.rowCount() - 1);
    return std::max(kNumberColumnWidth, StringGrid1->fontMetrics().horizontalAdvance(widest) + 10);
}

void TFormGrid::done(int result)
{
    // reject, Escape, the window's close button and ToolButton15 all end up here. A refused query
    // keeps the dialog open.
    if (!FormCloseQuery())
        return;
    QDialog::done(result);
}

void TFormGrid::ToolButton15Click()
{
    close();
}

bool TFormGrid::FormCloseQuery()
{
    // Once a query has let the window close, later queries pass without asking until FormShow
    // clears m_closing.
    if (m_closing)
        return true;
    // A cell still being typed into belongs to the table before it is saved.
    StringGrid1->setCurrentIndex(StringGrid1->currentIndex());
    // Yes and a save that does not go through (a write error, Save as
    // cancelled, no address, a value the list cannot hold): the window stays
    // open with the table as it is.
    if (Changed
        && platform::dialogs().askToSave(QString(), Texts.saveChanges, platform::MsgButtons::YesNo)
               == platform::MsgResult::Yes
        && !Save())
        return false;
    // Answering No, or a save that went through, lets the window close.
    m_closing = true;
    return true;
}

bool TFormGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const bool left = press->button() == Qt::LeftButton;
        if (watched == StringGrid1->horizontalHeader()->viewport()) {
            // A press on the captions passes its column on with the header flag set; presses
            // beside the last caption are ignored.
            const int column = StringGrid1->horizontalHeader()->logicalIndexAt(press->position().toPoint());
            if (column >= 0)
                StringGrid1MouseDown(column, true, left);
        } else if (watched == StringGrid1->viewport()) {
            // columnAt gives −1 to the right of the last column, and that value is passed on as it
            // is.
            StringGrid1MouseDown(StringGrid1->columnAt(int(press->position().x())), false, left);
        }
    }
    // The event always goes on, so the view still handles the press itself.
    return QDialog::eventFilter(watched, event);
}

int TFormGrid::CurrentRow() const
{
    const QModelIndex index = StringGrid1->currentIndex();
    // Rows are counted from 1 as model row + 1; when there is no current cell, the result is row
    // 1.
    return index.isValid() ? index.row() + 1 : 1;
}

int TFormGrid::CurrentCol() const
{
    const QModelIndex index = StringGrid1->currentIndex();
    // The model column is returned as it is; when there is no current cell, the result is column 1
    // (Name).
    return index.isValid() ? index.column() : 1;
}

void TFormGrid::SetCurrentCell(int col, int row)
{
    // For example, with a row count of 5, row 9 becomes 4, which is model row 3.
    row = std::clamp(row, 1, Table.rowCount() - 1);
    StringGrid1->setCurrentIndex(Model->index(row - 1, col));
}

void TFormGrid::setChanged()
{
    Changed = true;
}

void TFormGrid::keepCurrentCellAcrossReset()
{
    // A load, an import or a clear replaces the whole table; the current cell
    // stays where it was (within the new rows).
    connect(Model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keptCell = {CurrentCol(), CurrentRow()}; });
    connect(Model, &QAbstractItemModel::modelReset, this, [this] { SetCurrentCell(m_keptCell.col, m_keptCell.row); });
}

void TFormGrid::showFileName()
{
    // Panel 1 shows the list's full path as it is held in FItems.
    StatusBar1->setPanelText(1, FItems);
}

} // namespace recipients
