/*
 * Runs the mailing list criteria dialog: the operator picks one criterion in a five-item radio
 * group, fills in the number range or product that criterion needs and types a subject, and OK
 * copies only the fields that criterion uses into the public Such* members before accepting. Each
 * showing goes through showEvent to FormShow, which clears those members and the edits and
 * reapplies the texts for Sprache, while the radio group keeps its earlier choice. Focusing
 * EditVon or picking a product moves the selection to the matching criterion, so the operator
 * seldom has to click the group.
 */
#include "mailing/gui/select_window.h"

#include "common/trimmed.h"
#include "mailing/mailing_list_builder.h"
#include "platform/date_format.h"
#include "platform/gui/command_connect.h"
#include "platform/help.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace mailing {

TFormSelect::TFormSelect(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSelect"));
    buildControls();
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The lambda reads Sprache only when F1 is pressed, so help follows a language set after
    // construction.
    platform::onCommand(help, &QShortcut::activated, this,
                        [this] { platform::help().showHelp(platform::helpcontext::MailingListBuilder, Sprache); });
    // Runs after buildControls because it writes into every label and button.
    ApplyLanguage();
}

TFormSelect::~TFormSelect() = default;

void TFormSelect::buildControls()
{
    auto label = [&](QLabel*& l, const char* name) {
        l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
    };
    auto edit = [&](QLineEdit*& e, const char* name) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
    };
    label(LabelTitle, "LabelTitle");
    label(LabelVon, "LabelVon");
    label(LabelBis, "LabelBis");
    label(LabelArtikel, "LabelArtikel");
    edit(EditTitle, "EditTitle");
    edit(EditVon, "EditVon");
    edit(EditBis, "EditBis");
    edit(EditArtikel, "EditArtikel");
    LabelTitle->setBuddy(EditTitle);
    LabelVon->setBuddy(EditVon);
    LabelBis->setBuddy(EditBis);
    LabelArtikel->setBuddy(EditArtikel);
    // Lets eventFilter see EditVon gaining focus; no other control is watched.
    EditVon->installEventFilter(this);

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioItems = new QButtonGroup(this);
    auto* items = new QVBoxLayout(RadioGroup1);
    // Button ids 0 to 4 equal the loop index, which is what RadioGroup1ItemIndex returns and
    // SetRadioGroup1ItemIndex looks up.
    for (int i = 0; i < 5; ++i) {
        auto* item = new QRadioButton(RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        RadioItems->addButton(item, i);
        items->addWidget(item);
    }
    SetRadioGroup1ItemIndex(AllCustomers);

    JvTransparentButton1 = new QPushButton(this);
    JvTransparentButton1->setObjectName(QStringLiteral("JvTransparentButton1"));
    JvTransparentButton1->setAutoDefault(false);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The box is sized for 20 characters rather than for its longest product line, and its list
    // drops down at most 15 rows.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(20);
    ComboBox1->setMaxVisibleItems(15);

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter anywhere in the dialog clicks OK; the other buttons are set not to take that role when
    // they have focus.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelTitle, 0, 0);
    grid->addWidget(EditTitle, 0, 1, 1, 4);
    grid->addWidget(RadioGroup1, 1, 0, 1, 5);
    grid->addWidget(LabelVon, 2, 0);
    grid->addWidget(EditVon, 2, 1);
    grid->addWidget(LabelBis, 2, 2);
    grid->addWidget(EditBis, 2, 3);
    grid->addWidget(JvTransparentButton1, 2, 4);
    grid->addWidget(ComboBox1, 3, 0, 1, 5);
    grid->addWidget(LabelArtikel, 4, 0);
    grid->addWidget(EditArtikel, 4, 1, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 5, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The dialog takes the layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    platform::onCommand(JvTransparentButton1, &QPushButton::clicked, this, &TFormSelect::JvTransparentButton1Click);
    platform::onCommand(ComboBox1, &QComboBox::activated, this, &TFormSelect::ComboBox1Select);
    platform::onCommand(BitBtn1, &QPushButton::clicked, this, &TFormSelect::BitBtn1Click);
    platform::onCommand(BitBtn2, &QPushButton::clicked, this, &TFormSelect::BitBtn2Click);
}

int TFormSelect::ShowModal()
{
    return exec();
}

int TFormSelect::RadioGroup1ItemIndex() const
{
    // Gives -1 while no item is checked.
    return RadioItems->checkedId();
}

void TFormSelect::SetRadioGroup1ItemIndex(int index)
{
    // An index with no button, such as -1 or 5, changes nothing.
    if (QAbstractButton* item = RadioItems->button(index))
        item->setChecked(true);
}

void TFormSelect::showEvent(QShowEvent* event)
{
    // Spontaneous shows, such as a restore from minimised, leave the fields as the operator left
    // them.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TFormSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditVon && event->type() == QEvent::FocusIn)
        EditVonEnter();
    return QDialog::eventFilter(watched, event);
}

void TFormSelect::FormShow()
{
    // Only the criterion fields are cleared here; Suchdatum and the radio group keep their last
    // values.
    SuchVon.clear();
    SuchBis.clear();
    SuchArtikel.clear();
    SuchModus = AllCustomers;
    EditTitle->clear();
    // Leaves no product selected but keeps the loaded catalogue lines.
    ComboBox1->setCurrentIndex(-1);
    EditArtikel->clear();
    EditVon->clear();
    EditBis->clear();
    ApplyLanguage();
    // The title gets the focus, not EditVon, whose focus-in would switch the criterion to
    // NumberRange.
    EditTitle->setFocus();
}

void TFormSelect::ApplyLanguage()
{
    Texts = selectTexts(Sprache);
    setWindowTitle(Texts.caption);
    LabelTitle->setText(Texts.labelTitle);
    RadioGroup1->setTitle(Texts.criteriaGroup);
    // Texts.criteria may hold at most five entries, one for each button id; with fewer, the
    // remaining buttons keep their earlier text.
    for (int i = 0; i < Texts.criteria.size(); ++i)
        RadioItems->button(i)->setText(Texts.criteria[i]);
    LabelVon->setText(Texts.labelVon);
    LabelBis->setText(Texts.labelBis);
    JvTransparentButton1->setText(Texts.maxButton);
    LabelArtikel->setText(Texts.labelArtikel);
    ComboBox1->setAccessibleName(Texts.productBoxName);
    BitBtn1->setText(Texts.okButton);
    BitBtn2->setText(Texts.cancelButton);
}

void TFormSelect::EditVonEnter()
{
    SetRadioGroup1ItemIndex(NumberRange);
}

void TFormSelect::JvTransparentButton1Click()
{
    // Fills only the upper bound with the kMaxNum text; the lower bound is left as typed.
    EditBis->setText(QString::fromUtf16(kMaxNum));
}

void TFormSelect::ComboBox1Select(int index)
{
    // activated can report -1, and then nothing is copied.
    if (index < 0)
        return;
    // For a line such as "12 Paper", the title becomes "Paper" once HoldingProduct is selected; a
    // line of three characters or fewer gives an empty title.
    const QString line = ComboBox1->itemText(index);
    EditArtikel->setText(line);
    // A criterion ordered before HoldingProduct is switched to it, and one at or after it is kept,
    // so only HoldingProduct rewrites the title.
    if (RadioGroup1ItemIndex() < HoldingProduct)
        SetRadioGroup1ItemIndex(HoldingProduct);
    // The subject: the line without its first three characters.
    if (RadioGroup1ItemIndex() == HoldingProduct)
        EditTitle->setText(line.mid(3));
}

void TFormSelect::BitBtn1Click()
{
    // SuchModus is the radio id, -1 only if nothing is checked; each branch fills just that
    // criterion's fields, so the others stay as FormShow cleared them.
    SuchModus = RadioGroup1ItemIndex();
    if (SuchModus == TodaysDate)
        Suchdatum = platform::datefmt::formatShortDate(QDate::currentDate());
    if (SuchModus == NumberRange) {
        SuchVon = common::trimmed(EditVon->text());
        SuchBis = common::trimmed(EditBis->text());
    }
    if (SuchModus == HoldingProduct || SuchModus == LackingProduct)
        SuchArtikel = common::trimmed(EditArtikel->text());
    // Accepting ends exec with QDialog::Accepted; BitBtn2 rejects without touching the Such*
    // fields.
    accept();
}

void TFormSelect::BitBtn2Click()
{
    reject();
}

} // namespace mailing
