#include "platform/help.h"

namespace platform {

namespace {

class NoHelp final : public HelpService {
public:
    void showHelp(int, int) override {}
};

HelpService* g_service = nullptr;

} // namespace

HelpService::~HelpService() = default;

HelpService& help()
{
    static NoHelp none;
    return g_service ? *g_service : none;
}

void setHelpService(HelpService* service)
{
    g_service = service;
}

} // namespace platform
