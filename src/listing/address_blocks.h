#pragma once
// The postal address of one customer record as the lines of an address
// block, in the German, UK or US form. Every line is trimmed after it has
// been put together; a line may end up empty and still takes its place.
//
//   German, with company   German, no company        English (company line only when there is one)
//   company                title first-name name     title first-name name
//   title first-name name  street house-number       company
//   street house-number    country-ZIP city          house-number street
//   country-ZIP city                                 UK: city / ZIP / COUNTRY
//                                                    US: city, ZIP / COUNTRY
#include <QStringList>
#include <QStringView>

namespace listing {

enum class AddressLayout { German, UK, US };

QStringList addressBlockLines(QStringView recordLine, AddressLayout layout);

// The layout of a UI language (0 German) and the English format choice.
AddressLayout addressLayoutFor(int language, bool usFormat);

} // namespace listing
