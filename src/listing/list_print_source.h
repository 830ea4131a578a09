#pragma once
// What the list printout reads from a report-style list: its columns with
// captions and current on-screen widths, and its rows in display order. The
// customer list window hands its model over in this form; the printout also
// runs without any window, on any source.
#include <QString>

namespace listing {

class ListPrintSource {
public:
    virtual ~ListPrintSource() = default;

    virtual int columnCount() const = 0;
    virtual QString columnCaption(int column) const = 0;
    virtual int columnWidth(int column) const = 0; // current width on screen, in pixels
    // A text that must print whole in the column (the widest date, say): the
    // printout makes the column at least that wide. Empty: none.
    virtual QString columnSample(int column) const
    {
        Q_UNUSED(column);
        return {};
    }
    virtual qsizetype rowCount() const = 0;
    // The text of a cell, row in display order; empty where the row is short.
    virtual QString cellText(qsizetype row, int column) const = 0;
};

} // namespace listing
