/*
 * Takes a CSV text that the operator loads, types or pastes, and imports it into the recipient
 * table that the opener passes as Target. The opener sets Language and Target, and may set
 * MayReplace, before showing the window. Each showing requested by the program clears the text,
 * the file name, the status and the separator buttons. Loading keeps the file's bytes in the
 * editor and detects the separator from its first lines, which ticks the matching button and sets
 * Sep; the buttons set Sep as well. An import needs text and a separator, replaces the whole table
 * through Target->replaceAll, sets Imported, emits tableImported and reports the rows taken and
 * any values the list format cannot hold.
 */
#include "recipients/gui/form_import.h"

#include "common/gui/status_panels.h"
#include "common/trimmed.h"
#include "platform/atomic_file.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"
#include "platform/gui/wait_cursor.h"
#include "platform/help.h"
#include "platform/text_file.h"
#include "recipients/csv_import.h"
#include "recipients/gui/line_number_editor.h"
#include "recipients/gui/recipient_table_model.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace recipients {

using platform::guarded;

TFormImport::TFormImport(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormImport"));
    setSizeGripEnabled(true);
    resize(734, 532);

    // This is called before any of the themeIcon lookups below.
    platform::ensureIconTheme();
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    // Builds one toolbar button with a theme icon, falling back to the standard pixmap, and
    // connects its click to the handler through onCommand.
    auto add = [&](QToolButton*& button, const char* name, std::initializer_list<const char*> icons,
                   QStyle::StandardPixmap fallback, void (TFormImport::*handler)()) {
        button = platform::toolButton(ToolBar1, name, platform::themeIcon(icons, fallback));
        ToolBar1->addWidget(button);
        platform::onCommand(button, &QToolButton::clicked, this, handler);
    };
    add(ToolButton14, "ToolButton14", {"document-new"}, QStyle::SP_FileIcon, &TFormImport::ToolButton14Click);
    add(ToolButton19, "ToolButton19", {"document-open"}, QStyle::SP_DialogOpenButton,
        &TFormImport::ToolButton19Click);
    add(ToolButton12, "ToolButton12", {"document-save"}, QStyle::SP_DialogSaveButton,
        &TFormImport::ToolButton12Click);
    add(ToolButton6, "ToolButton6", {"edit-copy"}, QStyle::SP_FileLinkIcon, &TFormImport::ToolButton6Click);
    add(ToolButton11, "ToolButton11", {"send-to", "document-import"}, QStyle::SP_ArrowRight,
        &TFormImport::ToolButton11Click);
    ToolBar1->addSeparator();
    add(ToolButton16, "ToolButton16", {"help-browser", "help-contents"}, QStyle::SP_DialogHelpButton,
        &TFormImport::ToolButton16Click);
    ToolBar1->addSeparator();
    add(ToolButton18, "ToolButton18", {"window-close", "application-exit"}, QStyle::SP_DialogCloseButton,
        &TFormImport::ToolButton18Click);

    SynMemo1 = new LineNumberEditor(this);
    SynMemo1->setObjectName(QStringLiteral("SynMemo1"));
    SynMemo1->setTabChangesFocus(true);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The fixed width keeps the box centred between the two stretches of the middle row.
    GroupBox1->setFixedWidth(250);
    RadioButton1 = new QRadioButton(GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto* radios = new QHBoxLayout(GroupBox1);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    platform::onCommand(RadioButton1, &QRadioButton::clicked, this, &TFormImport::RadioButton1Click);
    platform::onCommand(RadioButton2, &QRadioButton::clicked, this, &TFormImport::RadioButton2Click);

    // Panel 0 says how many rows the last import took.
    StatusBar1 = new common::StatusPanels({330, 400}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 1 holds the name of the file last loaded or saved.
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    // Stretch factor 1 gives all extra height to the text editor.
    layout->addWidget(SynMemo1, 1);
    auto* middle = new QHBoxLayout;
    middle->addStretch();
    middle->addWidget(GroupBox1);
    middle->addStretch();
    layout->addLayout(middle);
    layout->addSpacing(30);
    layout->addWidget(StatusBar1);

    // F1 reaches FormKeyDown from anywhere in the window and opens the help.
    platform::onWindowKeys(this, {Qt::Key_F1}, [this](int key) { FormKeyDown(key); });
    platform::keyboardToolBar(ToolBar1);
    // The texts are in place before the first show; FormShow applies them again, since Language
    // can change between showings.
    ApplyLanguage();
}

void TFormImport::showEvent(QShowEvent* event)
{
    // Only shows requested by the program start the window afresh. Spontaneous ones from the
    // window system, such as restoring it, keep the text.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormImport::FormShow()
{
    ImportFileName.clear();
    SynMemo1->clear();
    StatusBar1->setPanelText(0, QString());
    untickSeparators();
    ApplyLanguage();
}

void TFormImport::untickSeparators()
{
    // Auto-exclusive radio buttons cannot be unticked one by one.
    for (QRadioButton* b : {RadioButton1, RadioButton2}) {
        // With auto-exclusivity off, setChecked(false) takes effect; turning it back on restores
        // the either-or choice.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void TFormImport::ApplyLanguage()
{
    // Texts is kept for later commands, such as the missing-separator note and the import summary.
    Texts = importTexts(Language);
    setWindowTitle(Texts.caption);
    platform::setHint(ToolButton14, Texts.hintNew);
    platform::setHint(ToolButton19, Texts.hintLoad);
    platform::setHint(ToolButton12, Texts.hintSave);
    platform::setHint(ToolButton6, Texts.hintCopy);
    platform::setHint(ToolButton11, Texts.hintImport);
    platform::setHint(ToolButton16, Texts.hintHelp, QKeySequence(Qt::Key_F1));
    platform::setHint(ToolButton18, Texts.hintQuit);
    SynMemo1->setAccessibleName(Texts.textName);
    GroupBox1->setTitle(Texts.separator);
    RadioButton1->setText(Texts.semicolon);
    RadioButton2->setText(Texts.comma);
    SynMemo1->setLanguage(Language);
}

void TFormImport::FormKeyDown(int key)
{
    if (key == Qt::Key_F1)
        ToolButton16Click();
}

void TFormImport::RadioButton1Click()
{
    // Sep is what the import splits on. It is set here, in RadioButton2Click, and from
    // DetectSeparator's result in ToolButton19Click.
    Sep = QStringLiteral(";");
}

void TFormImport::RadioButton2Click()
{
    Sep = QStringLiteral(",");
}

QString TFormImport::DetectSeparator()
{
    // The first lines are enough: the first four, and more when a quoted
    // field holds line breaks.
    const QString sep = recipients::DetectSeparator(SynMemo1->buffer().firstLines(kDetectionLines));
    // A detected semicolon or comma ticks its button. Any other result, blank included, leaves the
    // buttons as they are and is still returned.
    if (sep == QStringLiteral(";"))
        RadioButton1->setChecked(true);
    else if (sep == QStringLiteral(","))
        RadioButton2->setChecked(true);
    return sep;
}

void TFormImport::ToolButton14Click()
{
    // This clears the text, both panels and the file name; the separator choice stays.
    SynMemo1->clear();
    StatusBar1->setPanelText(0, QString());
    StatusBar1->setPanelText(1, QString());
    ImportFileName.clear();
}

void TFormImport::ToolButton19Click()
{
    platform::FileDialogRequest request;
    // The open dialog starts in the last file's folder only when that file still exists.
    if (platform::fileExists(ImportFileName))
        request.folder = QFileInfo(ImportFileName).absolutePath();
    request.filter = QString::fromUtf16(kImportOpenFilter);
    const std::optional<QString> chosen = platform::dialogs().openFile(request);
    if (!chosen)
        return;
    // The name is taken before reading, so it stays even when the read fails.
    ImportFileName = *chosen;
    guarded([&] {
        const platform::WaitCursor hourglass;
        // The editor keeps the file's bytes and decodes a line when it shows it.
        SynMemo1->setFileBytes(platform::readWholeFile(ImportFileName));
        Sep = DetectSeparator();
        // Panel 0 is blanked because the row count of an earlier import no longer fits the new
        // text.
        StatusBar1->setPanelText(0, QString());
        StatusBar1->setPanelText(1, ImportFileName);
    });
}

void TFormImport::ToolButton12Click()
{
    platform::FileDialogRequest request;
    // The previous file, when it still exists, is suggested as the folder and name.
    if (platform::fileExists(ImportFileName)) {
        const QFileInfo info(ImportFileName);
        request.folder = info.absolutePath();
        request.fileName = info.fileName();
    }
    request.filter = QString::fromUtf16(kAnyFileFilter);
    const std::optional<QString> chosen = platform::dialogs().saveFile(request);
    if (!chosen)
        return;
    ImportFileName = *chosen;
    guarded([&] {
        // Writes the editor's lines as they stand, edits included, over the chosen file.
        platform::replaceTextFile(ImportFileName, SynMemo1->buffer().lines());
        StatusBar1->setPanelText(1, ImportFileName);
    });
}

void TFormImport::ToolButton6Click()
{
    QGuiApplication::clipboard()->setText(SynMemo1->selectedText());
}

void TFormImport::ToolButton11Click()
{
    const LineBuffer& text = SynMemo1->buffer();
    // Blank text ends here silently, a missing separator gets a message, and no Target ends
    // silently too.
    if (text.isBlank())
        return;
    if (common::isBlank(Sep)) {
        platform::dialogs().information(Texts.noSeparator);
        return;
    }
    // MayReplace is optional. When it is set, it is asked before the table is replaced and can
    // refuse.
    if (!Target || (MayReplace && !MayReplace()))
        return;
    guarded([&] {
        ImportSummary summary;
        {
            const platform::WaitCursor hourglass;
            Target->replaceAll([&](RecipientTable& table) {
                // importIntoTable reads the text one line at a time by index, into the table that
                // replaceAll replaces as a whole.
                summary = importIntoTable(table, text.lineCount(), [&](qsizetype i) { return text.line(i); }, Sep);
            });
        }
        Imported = true;
        emit tableImported();
        StatusBar1->setPanelText(0, importedText(Texts, summary.rows, summary.columnNames));
        reportUnfitValues();
    });
}

void TFormImport::reportUnfitValues()
{
    // They stay in the table as imported; the editor's save names each one.
    if (const int unfit = Target->table().countUnfitValues(); unfit > 0)
        platform::dialogs().warning(unfitImportedText(Texts, unfit));
}

void TFormImport::ToolButton16Click()
{
    // Opens the help at its CSV import context, in the window's language.
    platform::help().showHelp(platform::helpcontext::CsvImport, Language);
}

void TFormImport::ToolButton18Click()
{
    close();
}

} // namespace recipients
