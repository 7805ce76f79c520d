#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// The connection plate of the title bar: its skin image stretched under the title. It keeps
// 15 pixels on each side of the text, so it widens or narrows itself to fit the title.
class CDeviceState : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    static constexpr int kPadding = 15;

    CDeviceState(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
};

}  // namespace Quorl
