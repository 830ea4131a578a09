/*
 * Fills an OptOutTexts with German or English wording. Language 0 picks the first text of each
 * pair and any other value the second, and each text is copied from its UTF-16 literal into a
 * QString.
 */
#include "customers/opt_out_texts.h"

namespace customers {

OptOutTexts optOutTexts(int language)
{
    const bool de = language == 0;
    // Each field is set from one German/English pair, so both languages of a field are defined
    // side by side; QString::fromUtf16 reads each literal up to its terminating zero.
    auto t = [de](const char16_t* german, const char16_t* english) {
        return QString::fromUtf16(de ? german : english);
    };
    OptOutTexts x;
    x.hintOptOut = t(u"Von Mailings abmelden (Abmeldeliste)", u"Opt out of mailings (opt-out list)");
    x.hintOptIn = t(u"Wieder für Mailings anmelden", u"Opt back in to mailings");
    x.indicator = t(u"abgemeldet seit %1", u"opted out since %1");
    x.indicatorNoDate = t(u"abgemeldet", u"opted out");
    x.caption = t(u"Abmeldeliste", u"Opt-out list");
    x.noAddress = t(u"Bitte zuerst eine Emailadresse eingeben!", u"Please enter an e-mail address first!");
    x.notAnAddress = t(u"\"%1\" ist keine Emailadresse.", u"\"%1\" is not an e-mail address.");
    // A blank line separates the question from the caution in both languages, so the caution shows
    // as its own paragraph.
    x.optInQuestion = t(u"%1 hat sich von Mailings abgemeldet. Wieder anmelden?\n\n"
                        u"Tun Sie das nur, wenn der Kunde ausdrücklich wieder Mails möchte.",
                        u"%1 has opted out of mailings. Opt back in?\n\n"
                        u"Do so only when the customer has asked for mail again.");
    x.optedOut = t(u"%1 abgemeldet", u"%1 opted out");
    x.optedIn = t(u"%1 wieder angemeldet", u"%1 opted back in");
    x.leftOut = t(u"%1 Kunde(n) auf der Abmeldeliste ausgelassen.", u"%1 customer(s) on the opt-out list left out.");
    return x;
}

} // namespace customers
