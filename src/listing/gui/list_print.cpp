/*
 * Runs the customer list's print command: it builds a landscape print request with a preview, asks
 * the platform dialogs for a printer, prints the list on the chosen target and remembers the
 * printer used. Nothing is printed or remembered if the dialog is cancelled.
 */
#include "listing/gui/list_print.h"

#include "listing/last_printer.h"
#include "listing/list_printout.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/print_targets.h"
#include "platform/gui/wait_cursor.h"

namespace listing {

void printCustomerList(const ListPrintSource& source, const QString& title, std::optional<int> language,
                       const QString& dataFolder)
{
    platform::PrintRequest request;
    request.document = QLatin1String(kListJobTitle);
    request.orientation = platform::PageOrientation::Landscape;
    // Without a language, the title decides: "Kundenliste" gives 0 (German), any other title gives
    // 1.
    request.language = language.value_or(title == QLatin1String("Kundenliste") ? 0 : 1);
    // The preview captures source and title by reference, which is fine because the request is
    // only used during this call.
    request.preview = [&](platform::PrintTarget& target) { PrintListView(target, source, title); };
    if (!dataFolder.isEmpty())
        request.lastUsed = lastPrinter(dataFolder, Printout::List);
    const std::optional<platform::PrintChoice> choice = platform::dialogs().choosePrinter(request);
    if (!choice)
        return;
    // The printer is remembered only when PrintListView returned without throwing, since a throw
    // skips the rest of the lambda.
    platform::guarded([&] {
        platform::WaitCursor wait;
        const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(*choice, request.language);
        PrintListView(*target, source, title);
        if (!dataFolder.isEmpty())
            rememberPrinter(dataFolder, Printout::List, choice->remembered());
    });
}

} // namespace listing
