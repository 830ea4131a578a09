/*
 * Builds every text of the criteria dialog in German or English. Each pair names the German text
 * first; the choice is made once in the lambda.
 */
#include "mailing/select_texts.h"

namespace mailing {

SelectTexts selectTexts(int language)
{
    const bool de = language == 0;
    // Each call picks one of the two UTF-16 literals, so no text has to be looked up at run time.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };

    SelectTexts x;
    x.caption = t(u"Mailingliste erstellen", u"Create Mailing List");
    x.labelTitle = t(u"Thema(Mailing)", u"Subject(Mailing)");
    x.criteriaGroup = t(u"Kriterien festlegen", u"Define Criteria");
    // The order of the five items is the order of the criteria, so the list index stands for the
    // criterion.
    x.criteria = {t(u"Alle", u"All"), t(u"Heutiges Datum", u"Todays date"),
                  t(u"Von KundenNr. bis KundenNr.", u"From client number to client number"),
                  t(u"Kunden, die den Artikel besitzen", u"Customers who got this product"),
                  t(u"Kunden, die den Artikel nicht besitzen", u"Customers that do not have this product")};
    x.labelVon = t(u"Von Kundennr.", u"From Client No.");
    x.labelBis = t(u"Bis Kundennr.", u"To Client No.");
    // The same text in both languages.
    x.maxButton = QStringLiteral("Max");
    x.labelArtikel = t(u"Artikel", u"Product");
    x.okButton = t(u"Liste erstellen", u"Create list");
    x.cancelButton = t(u"Abbrechen", u"Cancel");
    x.productBoxName = t(u"Artikel auswählen", u"Choose product");
    return x;
}

} // namespace mailing
