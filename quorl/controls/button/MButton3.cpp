/*
 * Toggle push button. StateFor maps the enabled, checked and hover flags to one of the four
 * frames, and a checked button always shows the pressed frame. Each handler and setter recomputes
 * the state through StateFor after changing a flag.
 */
#include "quorl/controls/button/MButton3.h"

namespace Quorl {

MButton3::MButton3(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {}

int MButton3::StateFor(bool inside) const {
    if (!m_enabled) {
        return Disabled;
    }
    if (m_checked) {
        return Pressed;
    }
    return inside ? Hover : Normal;
}

BOOL MButton3::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // While the button is held, moving does not change the look, so dragging off and back keeps
    // the pressed frame.
    if (!m_pressed) {
        SetState(StateFor(Inside(pt)));
    }
    return Inside(pt);
}

BOOL MButton3::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool click = m_pressed && Inside(pt);
    m_pressed = 0;
    if (click) {
        m_checked = !m_checked;
    }
    SetState(StateFor(Inside(pt)));
    if (click) {
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
    return Inside(pt);
}

void MButton3::SetControlEnabled(BOOL enabled) {
    MButton::SetControlEnabled(enabled);
    // This replaces the state the base chose, so a checked button comes back pressed rather than
    // normal when it is re-enabled.
    m_state = StateFor(false);
}

BOOL MButton3::SetCheck(BOOL check) {
    if (m_enabled) {
        SetControlCheck(check);
    }
    return m_checked;
}

void MButton3::SetControlCheck(BOOL check) {
    // Any nonzero value counts as 1, so SetControlCheck(5) on a checked button changes nothing and
    // redraws nothing.
    check = check ? 1 : 0;
    if (check != m_checked) {
        m_checked = check;
        SetState(StateFor(false));
    }
}

Color MButton3::TitleColor(int frame) const {
    if (frame == Pressed) {
        return Color(0xFF050505);
    }
    return frame == Disabled ? Color(0xFF808080) : m_textColor;
}

void MButton3::DescribeAccessible(AccessibleInfo& info) {
    DescribeButton(info, AccessibleRole::ToggleButton, true);
}

}  // namespace Quorl
