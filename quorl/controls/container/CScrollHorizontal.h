#pragma once

#include "quorl/controls/container/MScroll.h"

namespace Quorl {

// The horizontal bar: the toolkit's strip 101, or "img_scroll_h.png" when the window names none.
class CScrollHorizontal : public MScroll {
public:
    CScrollHorizontal(MObject* parent, UINT id, CRect rect, BOOL visible);
    const wchar_t* GetClassNameW() override { return L"CScrollHorizontal"; }

protected:
    UINT ResourceId() const override;
    const wchar_t* ImageFile() const override { return L"img_scroll_h.png"; }
};

}  // namespace Quorl
