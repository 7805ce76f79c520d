/*
 * Pure helpers that turn a key press, or a value asked for by assistive technology, into a slider
 * progress kept inside 0..span.
 */
#include "quorl/controls/slider/SliderKeys.h"

#include <algorithm>
#include <cmath>

#include "quorl/platform/VirtualKeys.h"

namespace Quorl {

std::optional<int> SliderKeyTarget(UINT key, UINT modifier, int progress, int span) {
    if (modifier != 0 || span <= 0) {
        return std::nullopt;
    }
    // A page is a tenth of the span but never less than one step: span 190 gives 19, span 5 gives
    // 1.
    const int page = std::max(1, span / 10);
    int next = progress;
    switch (static_cast<int>(key)) {
        case VK_LEFT:
        case VK_DOWN:
            next -= 1;
            break;
        case VK_RIGHT:
        case VK_UP:
            next += 1;
            break;
        case VK_NEXT:
            next -= page;
            break;
        case VK_PRIOR:
            next += page;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = span;
            break;
        default:
            return std::nullopt;
    }
    // Arrows and pages past either end stop there: progress 0 with the left arrow gives -1,
    // clamped to 0.
    return std::clamp(next, 0, span);
}

int AccessibleProgress(double value, int minimum, int span) {
    // Rounds before taking off the minimum, so 1044.6 with minimum 1000 and span 190 gives 45; a
    // negative span clamps everything to 0.
    const double relative = std::round(value) - static_cast<double>(minimum);
    return static_cast<int>(std::clamp(relative, 0.0, static_cast<double>(std::max(span, 0))));
}

}  // namespace Quorl
