#pragma once
// Every text of the mailing list criteria dialog in one language.
#include <QString>
#include <QStringList>

namespace mailing {

struct SelectTexts {
    QString caption;
    QString labelTitle;     // the subject
    QString criteriaGroup;
    QStringList criteria;   // the five items, by criterion
    QString labelVon, labelBis, maxButton, labelArtikel;
    QString okButton, cancelButton;
    QString productBoxName; // the product drop-down, for screen readers
};

// 0 German; any other value English.
SelectTexts selectTexts(int language);

} // namespace mailing
