#pragma once

#include "quorl/core/BaseTypes.h"
#include "quorl/core/CString.h"
#include "quorl/core/Color.h"
#include "quorl/core/Geometry.h"

namespace Quorl {

// One entry of a combo box and of its drop-down list.
struct ComboItem {
    CString text;
    CString image;
    Color colour{0};
    LONG data = 0;
    CRect row;  // where the list last drew it
};

}  // namespace Quorl
