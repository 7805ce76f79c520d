#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A two-state push button: a click toggles it (notification 2), and while checked it shows
// its pressed frame whatever the pointer does. Title colours: the text colour at rest and
// under the pointer, near-black when pressed or checked, grey when disabled.
class MButton3 : public MButton {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    MButton3(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    void SetControlEnabled(BOOL enabled) override;

    // The resulting value; a disabled button keeps its value.
    BOOL SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    // Sets the value without the enabled test.
    void SetControlCheck(BOOL check);

protected:
    Color TitleColor(int frame) const override;
    // The state to show when the pointer is (or is not) over the button.
    int StateFor(bool inside) const;
};

}  // namespace Quorl
