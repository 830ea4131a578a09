// The settings dialog's frame: controls, showing and closing, keys, texts.
#include "settings/gui/form_config.h"

#include "platform/gui/command_connect.h"
#include "platform/gui/theme_icons.h"
#include "platform/help.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace settings {

using platform::themeIcon;

TFormConfig::TFormConfig(QWidget* parent)
    : QDialog(parent)
{
    // The object names equal the member names, so findChild can look each widget up by them.
    setObjectName(QStringLiteral("FormConfig"));
    // Only the title and close button are requested, so there is no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();

    // A child shortcut of the dialog fires only while the dialog's window is active, and hands F1
    // to FormKeyDown.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    platform::onCommand(help, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });

    // Must follow buildControls, since it writes into the widgets created there; it reads Sprache
    // as set at this point.
    ApplyLanguage();
    // Fixed size, so the layout never resizes the dialog.
    setFixedSize(548, 431);
}

void TFormConfig::buildControls()
{
    // Sets the object name and returns the widget with its own type, so the result assigns
    // straight to the typed member.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto folderButton = [&](const char* name) {
        auto* b = named(new QToolButton(this), name);
        b->setIcon(themeIcon({"folder-open", "document-open-folder"}, QStyle::SP_DirOpenIcon));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(28, 25);
        return b;
    };
    auto button = [&](const char* name, std::initializer_list<const char*> icons,
                      QStyle::StandardPixmap fallback) {
        auto* b = named(new QPushButton(this), name);
        b->setIcon(themeIcon(icons, fallback));
        b->setMinimumHeight(30);
        // Not auto-default, so Enter in a path field never presses a focused backup or restore
        // button.
        b->setAutoDefault(false);
        return b;
    };

    CheckBox1 = named(new QCheckBox(this), "CheckBox1");
    Label1 = named(new QLabel(this), "Label1");
    MemoArtikel = named(new QPlainTextEdit(this), "MemoArtikel");
    // No wrapping, so each catalogue line stays one visual line.
    MemoArtikel->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoArtikel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoArtikel->setFixedHeight(149);
    MemoArtikel->setTabChangesFocus(true); // a product name holds no tab
    Label1->setBuddy(MemoArtikel);
    LabelPfad = named(new QLabel(this), "LabelPfad");
    EditPfad = named(new QLineEdit(this), "EditPfad");
    LabelPfad->setBuddy(EditPfad);
    BitBtn4 = folderButton("BitBtn4");
    LabelBackup = named(new QLabel(this), "LabelBackup");
    EditBackup = named(new QLineEdit(this), "EditBackup");
    LabelBackup->setBuddy(EditBackup);
    BitBtn5 = folderButton("BitBtn5");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(16);
    BitBtn1 = button("BitBtn1", {"document-save-as", "drive-harddisk"}, QStyle::SP_DriveHDIcon);
    BitBtn3 = button("BitBtn3", {"document-revert", "edit-undo"}, QStyle::SP_BrowserReload);
    BitBtn6 = button("BitBtn6", {"document-save"}, QStyle::SP_DialogSaveButton);
    BitBtn2 = button("BitBtn2", {"window-close", "application-exit"}, QStyle::SP_DialogCloseButton);

    auto* paths = new QGridLayout;
    paths->setHorizontalSpacing(6);
    paths->setVerticalSpacing(2);
    paths->addWidget(LabelPfad, 0, 0);
    paths->addWidget(EditPfad, 1, 0);
    paths->addWidget(BitBtn4, 1, 1);
    // An 8-pixel gap between the data path pair and the backup path pair.
    paths->addItem(new QSpacerItem(0, 8), 2, 0);
    paths->addWidget(LabelBackup, 3, 0);
    paths->addWidget(EditBackup, 4, 0);
    paths->addWidget(BitBtn5, 4, 1);
    // Both buttons get stretch 1, so each pair splits the width equally.
    auto pair = [](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        return row;
    };

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(CheckBox1);
    column->addSpacing(8);
    column->addWidget(Label1);
    column->addWidget(MemoArtikel);
    column->addSpacing(8);
    column->addLayout(paths);
    column->addSpacing(10);
    column->addWidget(ProgressBar1);
    column->addSpacing(8);
    column->addLayout(pair(BitBtn1, BitBtn3));
    column->addSpacing(4);
    column->addLayout(pair(BitBtn6, BitBtn2));
    column->addStretch();
    // The fields and buttons take the width of the product list (450 of 548).
    auto* outer = new QHBoxLayout(this);
    // No side margins: the stretches on either side centre the 482-pixel holder, leaving 33 pixels
    // each side in the 548-pixel dialog.
    outer->setContentsMargins(0, 14, 0, 10);
    outer->addStretch();
    auto* holder = new QWidget(this);
    holder->setFixedWidth(482);
    holder->setLayout(column);
    // Zero margins keep the column exactly as wide as the holder.
    column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(holder);
    outer->addStretch();

    platform::onCommand(BitBtn1, &QPushButton::clicked, this, &TFormConfig::BitBtn1Click);
    platform::onCommand(BitBtn3, &QPushButton::clicked, this, &TFormConfig::BitBtn3Click);
    platform::onCommand(BitBtn4, &QToolButton::clicked, this, &TFormConfig::BitBtn4Click);
    platform::onCommand(BitBtn5, &QToolButton::clicked, this, &TFormConfig::BitBtn5Click);
    platform::onCommand(BitBtn6, &QPushButton::clicked, this, &TFormConfig::BitBtn6Click);
    platform::onCommand(BitBtn2, &QPushButton::clicked, this, &TFormConfig::BitBtn2Click);
}

void TFormConfig::ApplyLanguage()
{
    // Stored as a whole, messages included, not only the texts set here.
    Texts = configTexts(Sprache);
    setWindowTitle(Texts.caption);
    CheckBox1->setText(Texts.checkBox1);
    Label1->setText(Texts.label1);
    LabelPfad->setText(Texts.labelPfad);
    LabelBackup->setText(Texts.labelBackup);
    BitBtn4->setToolTip(Texts.openFolderHint);
    BitBtn5->setToolTip(Texts.openFolderHint);
    BitBtn4->setAccessibleName(Texts.openDataFolderName);
    BitBtn5->setAccessibleName(Texts.openBackupFolderName);
    BitBtn1->setText(Texts.createBackup);
    BitBtn3->setText(Texts.restoreData);
    BitBtn6->setText(Texts.saveSettings);
    BitBtn2->setText(Texts.quit);
}

int TFormConfig::ShowModal()
{
    // Returns exec's result, which is QDialog::Accepted after BitBtn2Click.
    return exec();
}

void TFormConfig::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as un-minimizing; FormShow runs only for
    // the show the program starts, as exec does.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormConfig::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole dialog with a top-to-bottom gradient from light grey-green to grey.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(233, 236, 232));
    gradient.setColorAt(1, QColor(192, 192, 192));
    painter.fillRect(rect(), gradient);
}

void TFormConfig::FormKeyDown(int key)
{
    // Only F1 is handled; any other key does nothing.
    if (key == Qt::Key_F1)
        platform::help().showHelp(platform::helpcontext::Settings, Sprache);
}

void TFormConfig::done(int result)
{
    // accept, reject and the close button all end here. FormClose runs only when the dialog is on
    // screen, so calling done on a hidden dialog skips it.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TFormConfig::BitBtn2Click()
{
    // accept goes through done, so FormClose runs as it does for any other way of closing.
    accept(); // the catalogue text is not saved; the backup path is
}

} // namespace settings
