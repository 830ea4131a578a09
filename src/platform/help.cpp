/*
 * Holds the installed help service in a file-level pointer. help() returns that service, or a
 * static service that ignores every request while none is installed.
 */
#include "platform/help.h"

namespace platform {

namespace {

class NoHelp final : public HelpService {
public:
    void showHelp(int, int) override {}
};

HelpService* g_helpService = nullptr;

} // namespace

HelpService::~HelpService() = default;

HelpService& help()
{
    static NoHelp none;
    return g_helpService ? *g_helpService : none;
}

void setHelpService(HelpService* service)
{
    g_helpService = service;
}

} // namespace platform
