#pragma once
// Where the address blocks go on a portrait sheet of 2 x 6 labels, and which
// records a run prints.
//
// The blocks' corners, measured from the printable area's top-left corner:
// 32.34 mm and 129.37 mm from the left, the first row 31.33 mm from the top,
// each further row 42.33 mm lower. They are converted with the device's own
// resolution, so every printer puts them at the same place on the sheet. A
// calibration offset in millimetres (positive: right and down) moves them all,
// for a printer that feeds the sheet a little off.
#include "platform/print_canvas.h"

#include <QPointF>
#include <QString>

namespace listing {

inline constexpr int kAddressRowsPerPage = 6;
// A range field takes up to this many digits, so its value always fits an int.
inline constexpr int kRangeFieldDigits = 9;

struct AddressSheet {
    int leftX = 0;  // the two block columns
    int rightX = 0;
    int lineH = 1;  // line pitch: the height of "dummy" in the block font
    int firstRowY = 0;
    double rowPitch = 0;

    static AddressSheet compute(const platform::PageMetrics& page, QPointF offsetMm, int lineH);

    // The top of row `row` (0 to 5) of blocks.
    int rowTop(int row) const;
    // Line k (1-based) of a block in that row stands one pitch per line lower.
    int lineY(int row, int k) const { return rowTop(row) + k * lineH; }
};

// The block font: 10-point Times New Roman.
platform::PrintFont addressFont();

// The records a run prints: from..to, 1-based record numbers (line numbers of
// the customer file). Empty when to < from.
struct RecordRange {
    qsizetype from = 1;
    qsizetype to = 0;
    qsizetype count() const { return to >= from ? to - from + 1 : 0; }
    bool operator==(const RecordRange&) const = default;
};

// What the range fields say before a run: blank counts 0, a text that is not
// a whole number, or 0, counts 1. The range is refused when the second value
// is below the first.
bool isPrintRangeValid(const QString& fromField, const QString& toField);

// The records of a run over a file whose last record is `last`: all of them,
// or the fields' values (blank or not a number counting 1), each at least 1,
// `to` at least `from` and at most `last`.
RecordRange resolvePrintRange(bool all, const QString& fromField, const QString& toField, qsizetype last);

} // namespace listing
