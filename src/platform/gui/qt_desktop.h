#pragma once
// The desktop service of a running program: URLs, files and folders go to
// the desktop's handlers through xdg-open (Qt's opener where it is missing).
#include "platform/desktop.h"

namespace platform {

class QtDesktop final : public DesktopService {
public:
    bool openUrl(const QUrl& url) override;
    // Asks the desktop's MIME database (xdg-mime) for a default handler of
    // x-scheme-handler/<scheme>.
    bool hasHandler(const QString& scheme) override;
};

} // namespace platform
