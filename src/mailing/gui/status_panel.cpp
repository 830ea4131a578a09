/*
 * Builds a white, sunken panel holding a bold, word-wrapped status line in a chosen colour, with a
 * second plain line below it that shows only while it has text.
 */
#include "mailing/gui/status_panel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mailing {

StatusPanel::StatusPanel(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Without auto-fill, the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    // Plain text, so any markup in a status shows literally.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(m_text);
    layout->addWidget(m_note);
    layout->addStretch();
    // Applies the default navy held in m_colour to the label.
    setTextColour(m_colour);
}

QString StatusPanel::text() const
{
    return m_text->text();
}

void StatusPanel::setText(const QString& text)
{
    m_text->setText(text);
}

void StatusPanel::setTextColour(const QColor& colour)
{
    m_colour = colour;
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, colour);
    m_text->setPalette(p);
}

QString StatusPanel::note() const
{
    return m_note->text();
}

void StatusPanel::setNote(const QString& note)
{
    m_note->setText(note);
    // An empty note hides the line, so it takes no room in the layout.
    m_note->setVisible(!note.isEmpty());
}

} // namespace mailing
