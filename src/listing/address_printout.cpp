/*
 * Prints address blocks for a range of records, two records per row, starting new pages as rows
 * fill. An observer tracks progress and can stop the run. printAddressBlocks opens the job, sets
 * the font and derives the sheet geometry from the canvas. It then draws row by row through
 * drawBlock, which lays out addressBlockLines one line per slot.
 */
#include "listing/address_printout.h"

#include <algorithm>

namespace listing {

AddressPrintObserver::~AddressPrintObserver() = default;
void AddressPrintObserver::runStarted(qsizetype) {}
// The default never stops a run; a null observer is replaced by one of these.
bool AddressPrintObserver::rowPrinted(qsizetype)
{
    return true;
}

namespace {

void drawBlock(platform::PrintCanvas& canvas, const AddressSheet& sheet, int x, int row, const QString& record,
               AddressLayout layout)
{
    const QStringList lines = addressBlockLines(record, layout);
    // Lines are numbered from 1 for lineY.
    for (int k = 1; k <= lines.size(); ++k)
        canvas.textOut(x, sheet.lineY(row, k), lines[k - 1]);
}

} // namespace

AddressPrintResult printAddressBlocks(platform::PrintTarget& target, const AddressPrintRun& run,
                                      AddressPrintObserver* observer)
{
    AddressPrintObserver silent;
    AddressPrintObserver& host = observer ? *observer : silent;
    platform::PrintCanvas& canvas =
        target.beginJob(QLatin1String(kAddressJobTitle), platform::PageOrientation::Portrait);

    const RecordRange range = run.range;
    const qsizetype maximum = range.count();
    host.runStarted(maximum);
    canvas.setFont(addressFont());
    const AddressSheet sheet = AddressSheet::compute(canvas.metrics(), run.offsetMm,
                                                     canvas.textHeight(QStringLiteral("dummy")));

    AddressPrintResult result;
    int row = 0;
    for (qsizetype rec = range.from; rec <= range.to;) {
        const bool shown = canvas.pageShown(); // else a page outside the pages printed
        if (shown)
            drawBlock(canvas, sheet, sheet.leftX, row, run.file->line(rec), run.layout);
        ++result.blocks;
        // With an odd number of records, the last row holds only the left block.
        if (rec < range.to) {
            if (shown)
                drawBlock(canvas, sheet, sheet.rightX, row, run.file->line(rec + 1), run.layout);
            ++result.blocks;
        }
        rec += 2;
        // Reports the records handled, capped at the count: a range of 1 to 5 ends with rec at 7,
        // so 6 is reported as 5.
        if (!host.rowPrinted(std::min(rec - range.from, maximum))) {
            result.stopped = true;
            break;
        }
        // Leaving here before the page break keeps a full last page from being followed by an
        // empty one.
        if (rec > range.to)
            break;
        if (++row == kAddressRowsPerPage) {
            row = 0;
            canvas.newPage();
            ++result.pages;
        }
    }
    target.endJob();
    return result;
}

} // namespace listing
