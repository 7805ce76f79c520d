#pragma once

#include "quorl/controls/container/MScroll.h"

namespace Quorl {

// The vertical bar: the toolkit's strip 102, or "img_scroll_v.png" when the window names none.
class CScrollVertical : public MScroll {
public:
    CScrollVertical(MObject* parent, UINT id, CRect rect, BOOL visible);
    const wchar_t* GetClassNameW() override { return L"CScrollVertical"; }
};

}  // namespace Quorl
