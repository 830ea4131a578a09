#pragma once
// The arithmetic of the printouts' layouts.
#include <cmath>

namespace platform {

// x to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int roundEven(double x)
{
    return int(std::nearbyint(x)); // the default rounding mode rounds halves to even
}

// Millimetres in device pixels at a resolution, halves to even.
inline int mmToPixels(double mm, int dpi)
{
    return roundEven(mm * dpi / 25.4);
}

} // namespace platform
