#pragma once
// The mail window's status panel: a white, sunken panel with the status in
// bold (navy, or maroon for an aborted run) and, under it, a smaller note
// that says what is locked while a mailing runs.
#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace mailing {

class StatusPanel : public QFrame {
    Q_OBJECT

public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QColor textColour() const { return m_colour; }
    void setTextColour(const QColor& colour);

    QString note() const;
    void setNote(const QString& note); // "" hides the note line

    static QColor navy() { return QColor(0, 0, 128); }
    static QColor maroon() { return QColor(128, 0, 0); }

private:
    QLabel* m_text = nullptr;
    QLabel* m_note = nullptr;
    QColor m_colour = navy();
};

} // namespace mailing
