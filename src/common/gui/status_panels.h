#pragma once
// A status bar of fixed-width text panels, addressed by number.
#include <QStatusBar>

#include <initializer_list>
#include <vector>

class QLabel;

namespace common {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    // One panel per width (pixels); the last one takes what is left.
    StatusPanels(std::initializer_list<int> widths, QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QLabel* panel(int index) const { return m_panels.at(size_t(index)); }

private:
    std::vector<QLabel*> m_panels;
};

} // namespace common
