#include "app/command_line_mailing.h"
#include "app/gui/application.h"

int main(int argc, char** argv)
{
    if (app::IsCommandLineMailing(argc, argv))
        return app::RunCommandLineMailing(argc, argv);
    return app::runApplication(argc, argv);
}
