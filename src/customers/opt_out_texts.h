#pragma once
// The customer window's texts about the opt-out list, in one language.
#include <QString>

namespace customers {

struct OptOutTexts {
    QString hintOptOut;    // the button while the shown address may get mail
    QString hintOptIn;     // the button while it is on the opt-out list
    QString indicator;     // beside the e-mail field; %1 the date it was added ("" when unknown)
    QString indicatorNoDate;
    QString caption;       // of the boxes below
    QString noAddress;     // the e-mail field is blank
    QString notAnAddress;  // %1 the field's text
    QString optInQuestion; // %1 the address
    QString optedOut;      // status panel; %1 the address
    QString optedIn;       // status panel; %1 the address
    QString leftOut;       // after the list builder's message; %1 how many customers
};

// 0 German; any other value English.
OptOutTexts optOutTexts(int language);

} // namespace customers
