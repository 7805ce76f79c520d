#pragma once

#include <optional>

#include "quorl/core/BaseTypes.h"

namespace Quorl {

// Where a slider's key takes a progress of 0..span: the arrows one step (left and down
// lower), PgUp/PgDn a tenth of the span (at least one step), Home and End its ends. Empty for
// any other key, a modifier or an empty span.
std::optional<int> SliderKeyTarget(UINT key, UINT modifier, int progress, int span);

// The progress (0..span) nearest to a value assistive technology asks for, the range starting
// at minimum.
int AccessibleProgress(double value, int minimum, int span);

}  // namespace Quorl
