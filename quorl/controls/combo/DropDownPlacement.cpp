/*
 * Places the drop-down below the anchor if it fits in the work area, else above it, else cut to
 * the roomier side's room and flush with that edge of the work area. It is then shifted
 * horizontally into the work area. Negative sizes count as zero, and an empty work area skips
 * every check.
 */
#include "quorl/controls/combo/DropDownPlacement.h"

#include <algorithm>

namespace Quorl {

CRect PlaceDropDown(const CRect& anchor, int width, int height, int gap, const CRect& work) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    CRect below(anchor.left, anchor.bottom + gap, anchor.left + width,
                anchor.bottom + gap + height);
    if (work.IsRectEmpty()) {
        return below;
    }
    const int roomBelow = work.bottom - (anchor.bottom + gap);
    const int roomAbove = (anchor.top - gap) - work.top;
    CRect placed;
    if (height <= roomBelow) {
        placed = below;
    } else if (height <= roomAbove) {
        placed =
            CRect(anchor.left, anchor.top - gap - height, anchor.left + width, anchor.top - gap);
    } else if (roomBelow >= roomAbove) {
        const int h = std::max(roomBelow, 0);
        placed = CRect(anchor.left, work.bottom - h, anchor.left + width, work.bottom);
    } else {
        const int h = std::max(roomAbove, 0);
        placed = CRect(anchor.left, work.top, anchor.left + width, work.top + h);
    }
    // Sideways: the right edge first, so that a list wider than the screen keeps its left.
    if (placed.right > work.right) {
        placed.OffsetRect(work.right - placed.right, 0);
    }
    if (placed.left < work.left) {
        placed.OffsetRect(work.left - placed.left, 0);
    }
    return placed;
}

}  // namespace Quorl
