#pragma once
// Every text of the address printing dialog in one language.
#include <QString>

namespace listing {

struct DruckTexts {
    QString caption, heading, fromLabel, toLabel, all;
    QString hintSave, hintLoad;
    QString start, cancel, quit;
    QString rangeError, noData, noDataCaption;
    QString formatTitle; // the UK/US choice, English only
};

// 0 German, any other value English.
DruckTexts druckTexts(int language);

} // namespace listing
