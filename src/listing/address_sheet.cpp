/*
 * Turns the label sheet's fixed positions, set out in 300-dpi pixels, into device pixels and turns
 * the range fields into the records a run prints. compute runs once per page's metrics; rowTop and
 * lineY then derive every block line from the stored corners and pitch.
 */
#include "listing/address_sheet.h"

#include "common/trimmed.h"
#include "platform/print_math.h"

#include <algorithm>
#include <optional>

namespace listing {

using platform::roundEven;

namespace {

// The sheet in 300-dpi pixels, the resolution its positions were set out in.
constexpr double kSheetDpi = 300.0;
constexpr double kLeft = 382;
constexpr double kRight = 1528;
constexpr double kTop = 370;
constexpr double kPitch = 500;

// A whole number in a range field; nullopt when the text is none.
std::optional<int> fieldNumber(const QString& text)
{
    bool ok = false;
    // Spaces around the number are accepted; empty text, other characters or a value beyond int
    // make toInt fail, which gives nullopt.
    const int value = common::trimmed(text).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

AddressSheet AddressSheet::compute(const platform::PageMetrics& page, QPointF offsetMm, int lineH)
{
    const auto at = [](double sheetPixels, double mm, int dpi) {
        // Sheet pixels and the millimetre offset both become device pixels before a single
        // rounding: at 600 dpi with a 1 mm offset, 382 gives 764 + 23.62, so 788.
        return roundEven(sheetPixels * dpi / kSheetDpi + mm * dpi / 25.4);
    };
    AddressSheet s;
    s.leftX = at(kLeft, offsetMm.x(), page.dpiX);
    s.rightX = at(kRight, offsetMm.x(), page.dpiX);
    s.firstRowY = at(kTop, offsetMm.y(), page.dpiY);
    // Kept unrounded so each row is rounded once: at 203 dpi the pitch is 338.33, and row 3 lands
    // 1015 below the first row, not 3 × 338 = 1014.
    s.rowPitch = kPitch * page.dpiY / kSheetDpi;
    s.lineH = lineH;
    return s;
}

int AddressSheet::rowTop(int row) const
{
    return firstRowY + roundEven(row * rowPitch);
}

platform::PrintFont addressFont()
{
    return platform::PrintFont{platform::FontFamily::Serif, 10, false};
}

bool isPrintRangeValid(const QString& fromField, const QString& toField)
{
    const auto value = [](const QString& text) {
        if (common::isBlank(text))
            return 0;
        const std::optional<int> n = fieldNumber(text);
        return n && *n != 0 ? *n : 1;
    };
    return value(toField) >= value(fromField);
}

RecordRange resolvePrintRange(bool all, const QString& fromField, const QString& toField, qsizetype last)
{
    if (all)
        return RecordRange{1, last};
    // For example, from "7", to "3" and last 100 give 7..7; from "-4" gives 1; to "500" with last
    // 120 gives 120; a last below from leaves the range empty.
    RecordRange r{fieldNumber(fromField).value_or(1), fieldNumber(toField).value_or(1)};
    r.from = std::max<qsizetype>(r.from, 1);
    r.to = std::max<qsizetype>(r.to, 1);
    r.to = std::max(r.to, r.from);
    r.to = std::min(r.to, last);
    return r;
}

} // namespace listing
