#pragma once

// Where the lists page puts what its window test clicks.
#include "quorl/core/BaseTypes.h"
#include "quorl/core/Geometry.h"

namespace Quorl::Gallery::ListsLayout {

// Tall, so that opened alone at the top of a 900 or 1000 pixel screen its bottom combo box
// has no room for its list below.
inline constexpr int kPageWidth = 700;
inline constexpr int kPageHeight = 760;

inline constexpr UINT kModelsId = 50;
inline constexpr UINT kEmptyId = 51;
inline constexpr UINT kDisabledId = 52;
inline constexpr UINT kGroupComboId = 53;
inline constexpr UINT kGroupButtonId = 54;
inline constexpr UINT kProfilesId = 60;
inline constexpr UINT kColoursId = 61;
inline constexpr UINT kColorComboId = 62;
inline constexpr UINT kBottomId = 70;

inline CRect ModelsRect() {
    return CRect(20, 40, 240, 70);
}
inline CRect ProfilesRect() {
    return CRect(20, 180, 340, 400);
}
inline CRect BottomRect() {
    return CRect(20, 700, 240, 730);
}
// Rows of the profile list are 36 pixels high.
inline CPoint ProfileRowPoint(int row) {
    return CPoint(180, 180 + 36 * row + 18);
}

}  // namespace Quorl::Gallery::ListsLayout
