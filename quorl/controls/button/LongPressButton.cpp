#include "quorl/controls/button/LongPressButton.h"

namespace Quorl {

LongPressButton::LongPressButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                                 BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void LongPressButton::InitControl(PaintManager* manager) {
    MButton::InitControl(manager);
    if (manager) {
        AddMTimer();
    }
}

BOOL LongPressButton::OnControlLButtonDown(UINT flags, CPoint pt) {
    const BOOL handled = MButton::OnControlLButtonDown(flags, pt);
    SetRunTimer(m_pressed);
    return handled;
}

BOOL LongPressButton::OnControlLButtonUp(UINT flags, CPoint pt) {
    SetRunTimer(FALSE);
    return MButton::OnControlLButtonUp(flags, pt);
}

void LongPressButton::SetControlEnabled(BOOL enabled) {
    SetRunTimer(FALSE);
    MButton::SetControlEnabled(enabled);
}

BOOL LongPressButton::OnControlTimer() {
    if (!m_pressed || !m_enabled) {
        return 0;
    }
    SendMessageW(NOTIFY_REPEAT, 0, 0);
    return 1;
}

}  // namespace Quorl
