#pragma once

// Where the buttons page puts the controls its window test clicks (client pixels).
#include "quorl/core/BaseTypes.h"
#include "quorl/core/Geometry.h"

namespace Quorl::Gallery::ButtonsLayout {

inline constexpr UINT kApplyId = 101;
inline constexpr CRect kApply(20, 40, 130, 70);
// The first radio group: three buttons one under the other, the first one checked.
inline constexpr UINT kRadioFirstId = 401;
inline constexpr CRect RadioRect(int index) {
    return CRect(20, 330 + 28 * index, 200, 354 + 28 * index);
}
// The box of a check or radio button: 16 x 16 at its left, vertically centred.
inline constexpr CPoint BoxCentre(const CRect& r) {
    return CPoint(r.left + 8, (r.top + r.bottom) / 2);
}

}  // namespace Quorl::Gallery::ButtonsLayout
