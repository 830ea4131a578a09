/*
 * Builds a status bar of sunken QLabel panels, one per given width, kept in order so that callers
 * address them by index.
 */
#include "common/gui/status_panels.h"

#include <QLabel>

namespace common {

StatusPanels::StatusPanels(std::initializer_list<int> widths, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    const int count = int(widths.size());
    int i = 0;
    for (const int width : widths) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        // Every panel but the last gets a fixed width; the last gets only a minimum width and
        // stretch 1, so it takes the remaining space.
        if (i + 1 < count)
            label->setFixedWidth(width);
        else
            label->setMinimumWidth(width);
        addWidget(label, i + 1 < count ? 0 : 1);
        m_panels.push_back(label);
        ++i;
    }
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    // at() throws std::out_of_range for a bad index; a negative number converts to a huge size_t
    // and throws as well.
    m_panels.at(size_t(panel))->setText(text);
}

QString StatusPanels::panelText(int panel) const
{
    return m_panels.at(size_t(panel))->text();
}

} // namespace common
