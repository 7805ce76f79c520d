#pragma once

#include "quorl/core/Color.h"

namespace Quorl {

// h, s, l in 0…1; the result is a COLORREF (red in the lowest byte, the top byte 0). Each
// component is truncated, so mid grey is 127.
COLORREF HSLToRGB(double h, double s, double l);

struct HSL {
    double h = 0;
    double s = 0;
    double l = 0;
};
// The inverse, from a COLORREF; the hue wraps into 0…1 and is 0 for greys.
HSL RGBToHSL(COLORREF colour);

}  // namespace Quorl
