/*
 * Maps a scroll bar's position to a pixel offset of content and back, so a span can be brought
 * into view.
 */
#include "quorl/controls/container/ScrollSpan.h"

#include <cstdint>

#include "quorl/controls/container/MScroll.h"

namespace Quorl {

int ScrollOffset(const MScroll* bar, int virtualLength, int visibleLength) {
    const int hidden = virtualLength - visibleLength;
    const int max = bar ? bar->GetScrollMaxRange() : 0;
    if (hidden <= 0 || max <= 0) {
        return 0;
    }
    // The product is taken in 64 bits so that hidden × position cannot overflow; for example,
    // hidden 600, position 250 and maximum 1000 give 150.
    return static_cast<int>(static_cast<std::int64_t>(hidden) * bar->GetScrollCurrentPos() / max);
}

bool ScrollSpanIntoView(MScroll* bar, int virtualLength, int visibleLength, int top, int bottom) {
    const int hidden = virtualLength - visibleLength;
    const int max = bar ? bar->GetScrollMaxRange() : 0;
    if (hidden <= 0 || max <= 0) {
        return false;
    }
    const int offset = ScrollOffset(bar, virtualLength, visibleLength);
    int wanted = offset;
    // A span taller than the view is aligned by its top.
    if (top < offset || bottom - top > visibleLength) {
        wanted = top;
    } else if (bottom > offset + visibleLength) {
        wanted = bottom - visibleLength;
    }
    if (wanted == offset) {
        return false;
    }
    // The position whose offset is the wanted one: rounded down going up (the top shows), up
    // going down (the bottom shows).
    const std::int64_t scaled = static_cast<std::int64_t>(wanted) * max;
    // With hidden 600 and maximum 1000, a wanted offset of 151 going down gives ceil(151000 / 600)
    // = 252, whose offset 151.2 floors back to 151.
    const std::int64_t pos = wanted < offset ? scaled / hidden : (scaled + hidden - 1) / hidden;
    const int before = bar->GetScrollCurrentPos();
    bar->SetScrollCurrentPos(static_cast<int>(pos));
    // Clamping in SetScrollCurrentPos may leave the position unchanged, so the result compares it
    // with the position before.
    return bar->GetScrollCurrentPos() != before;
}

}  // namespace Quorl
