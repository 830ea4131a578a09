// The address printing dialog: its controls, texts, keys and the stored range.
#include "listing/gui/form_druck.h"

#include "listing/last_print_file.h"
#include "platform/command_guard.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/gradient_background.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"
#include "platform/help.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace listing {

using platform::themeIcon;

namespace {

// The validator accepts only digits, and also an empty field, up to kRangeFieldDigits characters.
// Whether the range makes sense is checked only when a run starts, and only when "all" is
// unticked.
QLineEdit* rangeEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(kRangeFieldDigits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(90);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* b = new QPushButton(icon, QString(), parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, Enter does not press whichever push button last had the focus.
    b->setAutoDefault(false);
    return b;
}

QToolButton* smallButton(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    // The fixed size keeps the store and load buttons small next to the range edits.
    b->setFixedSize(26, 24);
    return b;
}

} // namespace

TFormDruck::TFormDruck(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDruck"));
    // Modal: the opener waits until the dialog is closed.
    setModal(true);
    buildControls();

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Window context: F1 works from any control in the dialog and goes through FormKeyDown like a
    // key handler.
    f1->setContext(Qt::WindowShortcut);
    platform::onCommand(f1, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_F1); });

    platform::onCommand(BitBtn1, &QPushButton::clicked, this, &TFormDruck::BitBtn1Click);
    platform::onCommand(BitBtn2, &QPushButton::clicked, this, &TFormDruck::BitBtn2Click);
    platform::onCommand(BitBtn3, &QPushButton::clicked, this, &TFormDruck::BitBtn3Click);
    platform::onCommand(BitBtn4, &QToolButton::clicked, this, &TFormDruck::BitBtn4Click);
    platform::onCommand(BitBtn5, &QToolButton::clicked, this, &TFormDruck::BitBtn5Click);
    // Sprache is still 0 here, so the dialog starts with German texts. The language the opener
    // sets takes effect when FormShow runs ApplyLanguage on showing.
    Texts = druckTexts(0);
    ApplyLanguage();
}

TFormDruck::~TFormDruck() = default;

void TFormDruck::buildControls()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1->setFont(heading);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // The range starts as 1 to 2. Because "all" is ticked, these values are ignored until the box
    // is cleared.
    Edit1 = rangeEdit(this, "Edit1", QStringLiteral("1"));
    Edit2 = rangeEdit(this, "Edit2", QStringLiteral("2"));
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit2);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);

    BitBtn4 = smallButton(this, "BitBtn4", themeIcon({"document-save"}, QStyle::SP_DialogSaveButton));
    BitBtn5 = smallButton(this, "BitBtn5", themeIcon({"document-open"}, QStyle::SP_DialogOpenButton));

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioUK = new QRadioButton(QStringLiteral("UK"), RadioGroup1);
    RadioUK->setObjectName(QStringLiteral("RadioUK"));
    RadioUS = new QRadioButton(QStringLiteral("US"), RadioGroup1);
    RadioUS->setObjectName(QStringLiteral("RadioUS"));
    // UK is preselected; the choice only counts for English runs, where the group is visible.
    RadioUK->setChecked(true);
    auto* formats = new QHBoxLayout(RadioGroup1);
    formats->addWidget(RadioUK);
    formats->addWidget(RadioUS);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // 0 to 100 is only the idle range; a run sets its own maximum through the progress observer.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    QPalette purple = ProgressBar1->palette();
    purple.setColor(QPalette::Highlight, QColor(128, 0, 128));
    ProgressBar1->setPalette(purple);

    BitBtn1 = button(this, "BitBtn1", themeIcon({"document-print"}, QStyle::SP_DialogOkButton));
    BitBtn2 = button(this, "BitBtn2", themeIcon({"process-stop"}, QStyle::SP_DialogCancelButton));
    BitBtn3 = button(this, "BitBtn3", themeIcon({"application-exit", "window-close"}, QStyle::SP_DialogCloseButton));
    // Cancel is enabled only while a run is going. The start handler enables it and
    // setRunning(false) disables it again.
    BitBtn2->setEnabled(false);

    auto* range = new QGridLayout;
    range->setHorizontalSpacing(10);
    range->addWidget(Label2, 0, 0);
    range->addWidget(Edit1, 0, 1);
    range->addWidget(BitBtn4, 0, 2);
    range->addWidget(Label3, 1, 0);
    range->addWidget(Edit2, 1, 1);
    range->addWidget(BitBtn5, 1, 2);
    range->addWidget(CheckBox1, 2, 1, 1, 2);
    range->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(Label1);
    layout->addLayout(range);
    layout->addWidget(RadioGroup1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormDruck::paintEvent(QPaintEvent* event)
{
    // A pale grey-green fading into silver behind the controls.
    platform::paintVerticalGradient(*this, QColor(0xe6, 0xee, 0xe2), QColor(0xc0, 0xc0, 0xc0));
    // The gradient is painted first and the dialog's own painting goes over it.
    QDialog::paintEvent(event);
}

void TFormDruck::showEvent(QShowEvent* event)
{
    // Runs on every showing, before the base class shows the dialog, so the texts and file path
    // are current when it appears.
    FormShow();
    QDialog::showEvent(event);
}

void TFormDruck::FormShow()
{
    // Built from DatPfad at each showing, so the opener must set DatPfad before it shows the
    // dialog.
    LastPrintFile = DatPfad + QLatin1String(kLastPrintFileName);
    ApplyLanguage();
}

void TFormDruck::ApplyLanguage()
{
    // Texts are reloaded here, so any change to Sprache takes effect at the next showing.
    Texts = druckTexts(Sprache);
    setWindowTitle(Texts.caption);
    Label1->setText(Texts.heading);
    Label2->setText(Texts.fromLabel);
    Label3->setText(Texts.toLabel);
    CheckBox1->setText(Texts.all);
    platform::setHint(BitBtn4, Texts.hintSave);
    platform::setHint(BitBtn5, Texts.hintLoad);
    BitBtn1->setText(Texts.start);
    BitBtn2->setText(Texts.cancel);
    BitBtn3->setText(Texts.quit);
    RadioGroup1->setTitle(Texts.formatTitle);
    // The UK/US choice only exists in English: with Sprache 0 the group is hidden.
    RadioGroup1->setVisible(Sprache != 0);
}

void TFormDruck::BitBtn3Click()
{
    close();
}

void TFormDruck::BitBtn4Click()
{
    // The edits' texts are stored as they stand; no range check runs here, so an empty or reversed
    // range is stored too.
    platform::guarded([&] { storeLastPrintRange(LastPrintFile, Edit1->text(), Edit2->text()); });
}

void TFormDruck::BitBtn5Click()
{
    platform::guarded([&] {
        // When nothing is loaded, the edits keep their current values.
        if (const auto range = loadLastPrintRange(LastPrintFile)) {
            Edit1->setText(range->first);
            Edit2->setText(range->second);
        }
    });
}

void TFormDruck::FormKeyDown(int key)
{
    // The help page opens in the dialog's language.
    if (key == Qt::Key_F1)
        platform::help().showHelp(platform::helpcontext::AddressPrinting, Sprache);
}

void TFormDruck::reject()
{
    // While a run is going, Esc or the close box only sets the cancel flag. Returning keeps the
    // dialog open while the print loop is still on the stack; the run's end then closes it as
    // rejected.
    if (m_running) {
        BitBtn2Click();
        return;
    }
    QDialog::reject();
}

} // namespace listing
