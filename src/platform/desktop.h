#pragma once
// The one way the program hands something to the desktop: a web or mailto:
// URL to its handler, a file to its default application, a folder to the
// file manager, a tel: URL to a softphone. The program installs the real
// service; until then (and in tests that install nothing) nothing is opened.
// Tests install a recorder that keeps every request.
#include <QString>
#include <QUrl>

namespace platform {

class DesktopService {
public:
    virtual ~DesktopService();

    // Hands the URL to the desktop; false when nothing took it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Whether the desktop has an application for URLs of this scheme ("tel").
    virtual bool hasHandler(const QString& scheme) = 0;

    // A file with its default application, a folder in the file manager.
    bool openFile(const QString& path);
    bool openFolder(const QString& path);
};

// Nothing to hand to: opens nothing, knows no handler.
class NoDesktop : public DesktopService {
public:
    bool openUrl(const QUrl& url) override;
    bool hasHandler(const QString& scheme) override;
};

// The service in use; never null.
DesktopService& desktop();
// Installs a service (not owned); nullptr restores the one that opens nothing.
void setDesktopService(DesktopService* service);

} // namespace platform
