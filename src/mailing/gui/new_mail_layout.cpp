// The mail window's controls: the account, the online indicator and the
// schedule in the left column, the mail being sent and the message editor
// in the right one.
#include "mailing/gui/new_mail_icons.h"
#include "mailing/gui/new_mail_window.h"
#include "mailing/gui/status_panel.h"
#include "platform/date_format.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace mailing {

namespace {

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A named label with its text from a UTF-16 literal; without a text it starts empty and gets its
// words later, as ApplyLanguage does.
QLabel* label(QWidget* parent, const char* name, const char16_t* text = u"")
{
    return named(new QLabel(QString::fromUtf16(text), parent), name);
}

// A label over its field.
QVBoxLayout* captioned(QLabel* caption, QWidget* field)
{
    // Making the caption the field's buddy lets the caption's shortcut move the focus into the
    // field. The returned layout has no parent yet; the caller adds it to another layout, which
    // then owns it.
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    caption->setBuddy(field);
    box->addWidget(caption);
    box->addWidget(field);
    return box;
}

// A new line edit with its label over it, added to `into`.
QLineEdit* addField(QWidget* parent, QBoxLayout* into, QLabel*& caption, const char* labelName,
                    const char* editName, const char16_t* text = u"", int stretch = 0)
{
    // Stores the new label through the reference, so the caller's member pointer is set as well.
    // The stretch weighs the field against the others in the same row: 1 makes it take the width
    // that fixed-width neighbours leave.
    caption = label(parent, labelName, text);
    auto* field = named(new QLineEdit(parent), editName);
    into->addLayout(captioned(caption, field), stretch);
    return field;
}

QLabel* picture(QWidget* parent, const char* name, const QIcon& icon)
{
    // The pixmap is drawn at 24 by 24, the same size as the label and as the box that stacks both
    // pictures.
    auto* l = named(new QLabel(parent), name);
    l->setFixedSize(24, 24);
    l->setPixmap(icon.pixmap(24, 24));
    return l;
}

} // namespace

// Giving the layout the column as parent installs it on the column. Every field below is stored in
// the member of the same name, which the other files of the window read and write.
void TFormNewMail::buildAccountColumn(QWidget* column)
{
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto* hostRow = new QHBoxLayout;
    // Host with stretch 1 beside a port field fixed at 64 pixels: the host takes the rest of the
    // row.
    EditHost = addField(column, hostRow, LabelHost, "LabelHost", "EditHost", kLabelHost, 1);
    EditPort = addField(column, hostRow, LabelPort, "LabelPort", "EditPort", kLabelPort);
    EditPort->setFixedWidth(64);
    v->addLayout(hostRow);
    EditUser = addField(column, v, LabelUser, "LabelUser", "EditUser");
    MaskEdit = addField(column, v, LabelPassword, "LabelPassword", "MaskEdit");
    // Password echo mode shows placeholders instead of the typed password.
    MaskEdit->setEchoMode(QLineEdit::Password);

    // Online indicator: two pictures at the same place, one of them shown.
    LabelOnline = label(column, "LabelOnline", kLabelOnline);
    ImageDisconnect = picture(column, "ImageDisconnect", offlineIcon());
    ImageConnect = picture(column, "ImageConnect", onlineIcon());
    // StackAll keeps both pictures visible at once on the same spot; showOnlinePicture then hides
    // one of them, so exactly one shows after every call to it.
    auto* pictures = new QStackedLayout;
    pictures->setStackingMode(QStackedLayout::StackAll);
    pictures->addWidget(ImageDisconnect);
    pictures->addWidget(ImageConnect);
    auto* pictureBox = new QWidget(column);
    // Same fixed size as each picture, so the stack never stretches them.
    pictureBox->setFixedSize(24, 24);
    pictureBox->setLayout(pictures);
    LabelStatus = label(column, "LabelStatus");
    QFont bold = LabelStatus->font();
    bold.setBold(true);
    LabelStatus->setFont(bold);
    QPalette navy = LabelStatus->palette();
    navy.setColor(QPalette::WindowText, StatusPanel::navy());
    LabelStatus->setPalette(navy);
    // Stays hidden until showOnlineState shows it after the first check; ApplyLanguage only
    // rewrites its text once it is visible.
    LabelStatus->hide();
    auto* onlineRow = new QHBoxLayout;
    onlineRow->addWidget(LabelOnline);
    onlineRow->addWidget(pictureBox);
    onlineRow->addWidget(LabelStatus);
    onlineRow->addStretch();
    v->addLayout(onlineRow);

    Bevel1 = named(new QFrame(column), "Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    v->addWidget(Bevel1);

    CheckBox1 = named(new QCheckBox(column), "CheckBox1");
    v->addWidget(CheckBox1);
    LabelDate = label(column, "LabelDate");
    DateTimePicker1 = named(new QDateEdit(column), "DateTimePicker1");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setLocale(platform::datefmt::locale());
    DateTimePicker1->setDisplayFormat(platform::datefmt::shortDateFormat());
    // Day counts before 1900 would read back as "no schedule".
    DateTimePicker1->setMinimumDate(QDate(1900, 1, 1));
    LabelTime = label(column, "LabelTime");
    DateTimePicker2 = named(new QTimeEdit(column), "DateTimePicker2");
    // Hours and minutes: the schedule ignores seconds.
    DateTimePicker2->setLocale(platform::datefmt::locale());
    // The short format of the shared locale, the same locale as the date field.
    DateTimePicker2->setDisplayFormat(platform::datefmt::locale().timeFormat(QLocale::ShortFormat));
    auto* scheduleRow = new QHBoxLayout;
    scheduleRow->addLayout(captioned(LabelDate, DateTimePicker1), 3);
    scheduleRow->addLayout(captioned(LabelTime, DateTimePicker2), 2);
    v->addLayout(scheduleRow);

    ProgressBar1 = named(new QProgressBar(column), "ProgressBar1");
    // 0 to 100 only until the dispatcher reports its first progress; showField then sets the
    // maximum to at least 1 and replaces this format.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The row count shows while a run is active.
    ProgressBar1->setFormat(QStringLiteral("%v / %m"));
    // The text is hidden here; setRunActive turns it on for a run and off again after it.
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(18);
    v->addSpacing(4);
    v->addWidget(ProgressBar1);

    LabelInfo = label(column, "LabelInfo", kLabelInfo);
    // Stretch 1 on the captioned panel gives it the column's spare height below the fixed rows.
    PanelMessage = named(new StatusPanel(column), "PanelMessage");
    PanelMessage->setMinimumHeight(96);
    v->addLayout(captioned(LabelInfo, PanelMessage), 1);
}

// Same scheme as the account column: the layout installed on the column, each widget stored in its
// member.
void TFormNewMail::buildMailColumn(QWidget* column)
{
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto* recipientRow = new QHBoxLayout;
    // The recipient takes the row's spare width; the number field beside it is fixed at 72 pixels
    // and read-only, since only the dispatcher fills it, through showField.
    EditMail = addField(column, recipientRow, LabelMail, "LabelMail", "EditMail", u"", 1);
    Edit1 = addField(column, recipientRow, LabelMailNr, "LabelMailNr", "Edit1");
    Edit1->setFixedWidth(72);
    Edit1->setReadOnly(true);
    v->addLayout(recipientRow);
    EditSubject = addField(column, v, LabelSubject, "LabelSubject", "EditSubject");
    EditPatch = addField(column, v, LabelPatch, "LabelPatch", "EditPatch");

    LabelMessage = label(column, "LabelMessage");
    Memo2 = named(new QPlainTextEdit(column), "Memo2");
    // No wrapping: long lines scroll sideways, and both scroll bars stay shown even when the text
    // fits.
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setMinimumSize(520, 300);
    // Tab goes on to the format choice; a mail text needs no tab character.
    Memo2->setTabChangesFocus(true);
    // Drops go to the window, which loads the file instead of inserting its path.
    Memo2->setAcceptDrops(false);
    v->addLayout(captioned(LabelMessage, Memo2), 1);

    SelHtml = named(new QGroupBox(QString::fromUtf16(kMessageFormat), column), "SelHtml");
    SelHtmlText = named(new QRadioButton(QString::fromUtf16(kFormatText), SelHtml), "SelHtmlText");
    SelHtmlHtml = named(new QRadioButton(QString::fromUtf16(kFormatHtml), SelHtml), "SelHtmlHtml");
    // The group, owned by the box, makes the two buttons exclusive under the ids 0 and 1, the same
    // numbers SelHtmlItemIndex returns.
    auto* formats = new QButtonGroup(SelHtml);
    formats->addButton(SelHtmlText, 0);
    formats->addButton(SelHtmlHtml, 1);
    auto* two = new QGridLayout(SelHtml);
    two->addWidget(SelHtmlText, 0, 0);
    two->addWidget(SelHtmlHtml, 0, 1);
    // Plain text is the starting choice, so the index reads 0 until something else is set.
    SelHtmlText->setChecked(true);
    v->addWidget(SelHtml);
}

int TFormNewMail::SelHtmlItemIndex() const
{
    // Reads the HTML button alone: checked gives 1, anything else 0; pushFields turns 1 into
    // MessageFormat::Html.
    return SelHtmlHtml->isChecked() ? 1 : 0;
}

// Only 1 selects HTML; every other value, 0 or -1 for instance, selects plain text.
void TFormNewMail::SetSelHtmlItemIndex(int index)
{
    (index == 1 ? SelHtmlHtml : SelHtmlText)->setChecked(true);
}

} // namespace mailing
