#include "platform/desktop.h"

namespace platform {

namespace {

DesktopService* g_service = nullptr;

NoDesktop& nothing()
{
    static NoDesktop instance;
    return instance;
}

} // namespace

DesktopService::~DesktopService() = default;

bool DesktopService::openFile(const QString& path)
{
    return openUrl(QUrl::fromLocalFile(path));
}

bool DesktopService::openFolder(const QString& path)
{
    return openUrl(QUrl::fromLocalFile(path));
}

bool NoDesktop::openUrl(const QUrl&)
{
    return false;
}

bool NoDesktop::hasHandler(const QString&)
{
    return false;
}

DesktopService& desktop()
{
    return g_service ? *g_service : nothing();
}

void setDesktopService(DesktopService* service)
{
    g_service = service;
}

} // namespace platform
