#pragma once

#include <memory>

#include "quorl/controls/button/StateButton.h"
#include "quorl/render/Image.h"

namespace Quorl {

// An on/off switch drawn from two strips (on and off), stretched over the control. A click
// toggles it and notifies 2 with the new value in lParam; the keyboard does nothing, and
// SetCheck applies even while disabled.
class CSwitchButton : public StateButton {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    CSwitchButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    void SetControlEnabled(BOOL enabled) override;

    using StateButton::SetImage;
    // Both strips from the skin folder, `frames` frames each; 0, and the old strips kept,
    // when either cannot be loaded or is narrower than its frame count.
    BOOL SetImage(const wchar_t* checkedFile, const wchar_t* uncheckedFile, int frames);
    BOOL SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;

private:
    struct Strip {
        std::unique_ptr<Image> image;
        int frameWidth = 0;
        int frameHeight = 0;
        int frames = 0;
    };
    static bool LoadStrip(const wchar_t* file, int frames, Strip& out);

    Strip m_on;
    Strip m_off;
};

}  // namespace Quorl
