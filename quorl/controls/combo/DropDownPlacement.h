#pragma once

#include "quorl/core/Geometry.h"

namespace Quorl {

// Where a drop-down of the given height opens for an anchor (both in screen coordinates):
// `gap` pixels below it, or above it when the work area has no room below; when neither side
// has room, on the roomier side cut to fit. Shifted sideways to stay inside the work area. An
// empty work area places it below, as asked.
CRect PlaceDropDown(const CRect& anchor, int width, int height, int gap, const CRect& work);

}  // namespace Quorl
