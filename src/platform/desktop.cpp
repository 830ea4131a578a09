/*
 * Keeps the installed desktop service in a global pointer and falls back to a static NoDesktop
 * that refuses every URL and knows no handler. Files and folders both go out as file URLs through
 * the virtual openUrl.
 */
#include "platform/desktop.h"

namespace platform {

namespace {

DesktopService* g_desktopService = nullptr;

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
    return g_desktopService ? *g_desktopService : nothing();
}

void setDesktopService(DesktopService* service)
{
    g_desktopService = service;
}

} // namespace platform
