#pragma once

#include "quorl/controls/button/CCheckButton.h"

namespace Quorl {

// A check-type button known by its own class name; Space and its accelerator toggle it with
// notification 7, as on a check box.
class CSelectButton : public CCheckButton {
public:
    CSelectButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                  BOOL enabled)
        : CCheckButton(parent, id, rect, title, visible, enabled) {}

    const wchar_t* GetClassNameW() override { return L"CSelectButton"; }
    void DescribeAccessible(AccessibleInfo& info) override {
        DescribeButton(info, AccessibleRole::ToggleButton, true);
    }
};

}  // namespace Quorl
