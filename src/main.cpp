/*
 * Routes a start to one of four command-line modes or to the window program.
 */
#include "app/command_line_mailing.h"
#include "app/command_line_opt_out.h"
#include "app/gui/application.h"
#include "app/gui/command_line_printing.h"
#include "app/print_command_line.h"
#include "app/vcard_command_line.h"

int main(int argc, char** argv)
{
    // The tests run in this order and the first match wins; when none matches, the window program
    // starts.
    if (app::isCommandLineMailing(argc, argv))
        return app::runCommandLineMailing(argc, argv);
    if (app::isCommandLineOptOut(argc, argv))
        return app::runCommandLineOptOut(argc, argv);
    if (app::isCommandLinePrinting(argc, argv))
        return app::runCommandLinePrinting(argc, argv);
    if (app::isCommandLineVCard(argc, argv))
        return app::runCommandLineVCard(argc, argv);
    return app::runApplication(argc, argv);
}
