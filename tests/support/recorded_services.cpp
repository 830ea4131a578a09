/*
 * Each recorder installs itself as the platform's desktop or help service while it lives and
 * uninstalls itself on destruction, appending every call to a public list that a test reads
 * afterwards.
 */
#include "recorded_services.h"

namespace testing {

RecordedDesktop::RecordedDesktop()
{
    platform::setDesktopService(this);
}

RecordedDesktop::~RecordedDesktop()
{
    platform::setDesktopService(nullptr);
}

bool RecordedDesktop::openUrl(const QUrl& url)
{
    opened.append(url);
    // The URL is recorded even when openSucceeds is false, so failed opens show up in the list
    // too.
    return openSucceeds;
}

bool RecordedDesktop::hasHandler(const QString& scheme)
{
    return handlers.contains(scheme);
}

RecordedHelp::RecordedHelp()
{
    platform::setHelpService(this);
}

RecordedHelp::~RecordedHelp()
{
    platform::setHelpService(nullptr);
}

void RecordedHelp::showHelp(int context, int language)
{
    requests.append({context, language});
}

} // namespace testing
