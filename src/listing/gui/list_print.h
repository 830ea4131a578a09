#pragma once
// The customer list window's print button: the print dialog (with its
// preview), opened on the printer the list went to last, then the list
// printout on the chosen printer or PDF file.
#include "listing/list_print_source.h"

#include <optional>

namespace listing {

// title: "Kundenliste" (German) or "Client list" (English). language: of the
// print dialog's own texts and the messages; without it the title tells.
// dataFolder: where the printer used is remembered (printer.inf); empty:
// nowhere.
void printCustomerList(const ListPrintSource& source, const QString& title,
                       std::optional<int> language = std::nullopt, const QString& dataFolder = {});

} // namespace listing
