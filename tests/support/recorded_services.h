#pragma once
// Test doubles of the desktop and help services: each installs itself while
// it lives and keeps every request, so a test checks what was handed over.
#include "platform/desktop.h"
#include "platform/help.h"

#include <QList>
#include <QSet>
#include <QUrl>

#include <utility>

namespace testing {

class RecordedDesktop final : public platform::DesktopService {
public:
    RecordedDesktop();
    ~RecordedDesktop() override;

    bool openUrl(const QUrl& url) override;
    bool hasHandler(const QString& scheme) override;

    QList<QUrl> opened;            // every URL, file and folder handed over, in order
    QSet<QString> handlers;        // schemes the pretended desktop can handle
    bool openSucceeds = true;      // what openUrl answers
};

class RecordedHelp final : public platform::HelpService {
public:
    RecordedHelp();
    ~RecordedHelp() override;

    void showHelp(int context, int language) override;

    QList<std::pair<int, int>> requests; // (context, language), in order
};

} // namespace testing
