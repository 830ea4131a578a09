/*
 * Builds the About box texts for a language, with German for 0 and English otherwise, taking the
 * web address and link from the configuration under language-specific keys.
 */
#include "app/about_texts.h"

#include "common/app_config.h"

namespace app {

AboutTexts aboutTexts(int language)
{
    const bool de = language == 0;
    AboutTexts x;
    x.caption = de ? QStringLiteral("Über ...") : QStringLiteral("About ...");
    x.release = QStringLiteral("Release");
    x.rights = de ? QStringLiteral("© Die Entwickler von ZodIzuz Pro. Alle Rechte vorbehalten.")
                  : QStringLiteral("© The ZodIzuz Pro developers. All rights reserved.");
    const QString suffix = de ? QStringLiteral("De") : QStringLiteral("En");
    // The key gets "De" or "En", so language 1 reads "About/WebAddressEn", with the built-in
    // address for that language as the second argument.
    x.webAddress = common::config::text(QStringLiteral("About/WebAddress") + suffix,
                                de ? QStringLiteral("www.zodizuz.de") : QStringLiteral("www.zodizuz.com"));
    x.url = common::config::text(QStringLiteral("About/Url") + suffix,
                         de ? QStringLiteral("https://www.zodizuz.de/") : QStringLiteral("https://www.zodizuz.com/"));
    return x;
}

} // namespace app
