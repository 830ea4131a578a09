#include "app/command_line_mailing.h"
#include "app/command_line_opt_out.h"
#include "app/gui/application.h"
#include "app/gui/command_line_printing.h"
#include "app/print_command_line.h"
#include "app/vcard_command_line.h"

int main(int argc, char** argv)
{
    if (app::IsCommandLineMailing(argc, argv))
        return app::RunCommandLineMailing(argc, argv);
    if (app::IsCommandLineOptOut(argc, argv))
        return app::RunCommandLineOptOut(argc, argv);
    if (app::IsCommandLinePrinting(argc, argv))
        return app::RunCommandLinePrinting(argc, argv);
    if (app::IsCommandLineVCard(argc, argv))
        return app::RunCommandLineVCard(argc, argv);
    return app::runApplication(argc, argv);
}
