#pragma once
// A run of address printing: the blocks of a range of customer records, two
// side by side and six rows to a portrait page, as one job titled "Adressen".
// A new page is begun only when another row of blocks follows.
#include "customers/customer_store.h"
#include "listing/address_blocks.h"
#include "listing/address_sheet.h"
#include "platform/print_canvas.h"

#include <QPointF>

namespace listing {

inline constexpr char kAddressJobTitle[] = "Adressen";

// The host of a run: shows its progress and may stop it.
class AddressPrintObserver {
public:
    virtual ~AddressPrintObserver();
    // The number of records the run will handle.
    virtual void runStarted(qsizetype maximum);
    // After every row of blocks: the records handled so far. False stops the
    // run after this row; the job still ends normally with what was drawn.
    virtual bool rowPrinted(qsizetype position);
};

struct AddressPrintRun {
    const customers::CustomerStore* file = nullptr; // line k is record k
    RecordRange range;
    AddressLayout layout = AddressLayout::German;
    QPointF offsetMm; // calibration
};

struct AddressPrintResult {
    qsizetype blocks = 0; // blocks of the run (on pages left out of the job too)
    int pages = 1;
    bool stopped = false; // the observer stopped the run
};

// Throws AppError when the job cannot begin or end.
AddressPrintResult printAddressBlocks(platform::PrintTarget& target, const AddressPrintRun& run,
                                      AddressPrintObserver* observer = nullptr);

} // namespace listing
