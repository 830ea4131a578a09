#pragma once
// The customer file stores a record as one line of ';'-separated values with
// no quoting, so a field edit takes no ';' and no line break: typing or
// pasting them puts nothing of them into the field.
//
// An optional limit caps what can be typed (the house number: 10 characters)
// without cutting a longer value that the window itself puts in from the file.
#include <QValidator>

namespace common {

class FieldValidator : public QValidator {
    Q_OBJECT
public:
    explicit FieldValidator(QObject* parent = nullptr, int maxTyped = 0);

    State validate(QString& input, int& pos) const override;

    // The window is about to put a text of this length in.
    void allowLength(int length) { m_allowed = length; }

    static bool isForbidden(QChar c);

private:
    int m_maxTyped = 0; // 0: no limit
    int m_allowed = 0;
};

} // namespace common
