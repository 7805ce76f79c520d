/*
 * Push button with a status. While busy, its mouse handlers return 0 without reaching MButton.
 * While an upgrade is available, DrawFrame adds a round mark to every frame except the disabled
 * one.
 */
#include "quorl/controls/button/UpgradeButton.h"

#include <algorithm>

#include "quorl/render/Canvas.h"

namespace Quorl {

UpgradeButton::UpgradeButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                             BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

BOOL UpgradeButton::SetUpgradeStatus(int status) {
    if (status < StatusNone || status > StatusBusy) {
        return 0;
    }
    if (status != m_status) {
        m_status = status;
        // A status change drops any press in progress and shows the disabled frame while busy, or
        // the resting frame otherwise.
        m_pressed = 0;
        m_state = status == StatusBusy ? Disabled : RestState();
        UpdateControl(FALSE);
    }
    return 1;
}

BOOL UpgradeButton::OnControlMouseMove(UINT flags, CPoint pt) {
    return m_status == StatusBusy ? 0 : MButton::OnControlMouseMove(flags, pt);
}

BOOL UpgradeButton::OnControlLButtonDown(UINT flags, CPoint pt) {
    return m_status == StatusBusy ? 0 : MButton::OnControlLButtonDown(flags, pt);
}

BOOL UpgradeButton::OnControlLButtonUp(UINT flags, CPoint pt) {
    return m_status == StatusBusy ? 0 : MButton::OnControlLButtonUp(flags, pt);
}

void UpgradeButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    MButton::DrawFrame(c, frame, box);
    if (m_status == StatusAvailable && frame != Disabled) {
        // The mark's diameter is a quarter of the height, kept within 4..10: a height of 24 gives
        // 6, 12 gives 4 and 60 gives 10. The mark sits 3 pixels in from the top and right edges.
        const float d = static_cast<float>(std::clamp(box.Height() / 4, 4, 10));
        c.FillEllipse(static_cast<float>(box.right) - d - 3.0f, 3.0f, d, d, Color(0xFFE04840));
    }
}

}  // namespace Quorl
