#pragma once
// The about box's texts in one language. The web address it shows and the
// URL a click opens are program settings (see app_config.h for the file),
// one pair per language:
//
//   [About]
//   WebAddressDe=www.zodizuz.de      UrlDe=https://www.zodizuz.de/
//   WebAddressEn=www.zodizuz.com     UrlEn=https://www.zodizuz.com/
#include <QString>

namespace app {

inline constexpr char16_t kProductName[] = u"ZodIzuz Pro";

struct AboutTexts {
    QString caption;
    QString release;    // before the version
    QString rights;     // the rights line (Label6)
    QString webAddress; // the link's text (Label5)
    QString url;        // what a click on it opens
};

// 0 German; any other value English.
AboutTexts aboutTexts(int language);

} // namespace app
