/*
 * Converts between hue, saturation and lightness in 0…1 and COLORREF values. HSLToRGB derives an
 * upper bound q and a lower bound p from lightness and saturation, then lets Component place each
 * channel along the hue, red a third ahead and blue a third behind. RGBToHSL takes lightness from
 * the largest and smallest channel and the hue from whichever channel is largest.
 */
#include "quorl/device/ColorConvert.h"

#include <algorithm>

#include "quorl/core/Color.h"

namespace Quorl {

namespace {

// Wraps t once into 0…1, then rises from p to q over the first sixth, holds q up to one half,
// falls back to p by two thirds and stays at p after that. With p 0, q 1 and t 1/12 the result is
// 0.5.
double Component(double p, double q, double t) {
    if (t < 0) {
        t += 1;
    }
    if (t > 1) {
        t -= 1;
    }
    if (6 * t < 1) {
        return p + (q - p) * 6 * t;
    }
    if (2 * t < 1) {
        return q;
    }
    if (3 * t < 2) {
        return p + (q - p) * (2.0 / 3.0 - t) * 6;
    }
    return p;
}

BYTE ToByte(double v) {
    return static_cast<BYTE>(std::clamp(static_cast<int>(v * 255), 0, 255));
}

}  // namespace

COLORREF HSLToRGB(double h, double s, double l) {
    if (s == 0) {
        const BYTE grey = ToByte(l);
        return RGB(grey, grey, grey);
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return RGB(ToByte(Component(p, q, h + 1.0 / 3.0)), ToByte(Component(p, q, h)),
               ToByte(Component(p, q, h - 1.0 / 3.0)));
}

HSL RGBToHSL(COLORREF colour) {
    const double r = GetRValue(colour) / 255.0;
    const double g = GetGValue(colour) / 255.0;
    const double b = GetBValue(colour) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    HSL out;
    out.l = (mx + mn) / 2;
    const double delta = mx - mn;
    if (delta == 0) {
        return out;
    }
    // The divisor depends on which side of one half the lightness lies, so saturation stays within
    // 0…1 for both dark and light colours.
    out.s = out.l < 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
    double h = 0;
    if (mx == r) {
        h = (g - b) / delta;
    } else if (mx == g) {
        h = 2 + (b - r) / delta;
    } else {
        h = 4 + (r - g) / delta;
    }
    h /= 6;
    if (h < 0) {
        h += 1;
    }
    out.h = h;
    return out;
}

}  // namespace Quorl
