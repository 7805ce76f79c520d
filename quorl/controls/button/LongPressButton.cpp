/*
 * A push button that sends NOTIFY_REPEAT on each timer tick while held. A press turns the run flag
 * on and asks the manager for timer ticks. A release or an enable change clears the flag and
 * deletes the timer.
 */
#include "quorl/controls/button/LongPressButton.h"

#include "quorl/paint/PaintManager.h"

namespace Quorl {

LongPressButton::LongPressButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                                 BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

BOOL LongPressButton::OnControlLButtonDown(UINT flags, CPoint pt) {
    const BOOL handled = MButton::OnControlLButtonDown(flags, pt);
    // The run flag follows m_pressed, so a press outside or while disabled leaves it off.
    SetRunTimer(m_pressed);
    // Repeats come from the animation timer, which it asks for only while it is held.
    if (m_pressed) {
        AddMTimer();
    }
    return handled;
}

BOOL LongPressButton::OnControlLButtonUp(UINT flags, CPoint pt) {
    // Repeats stop on any release, inside or outside, before the base decides on the click.
    StopRepeating();
    return MButton::OnControlLButtonUp(flags, pt);
}

void LongPressButton::SetControlEnabled(BOOL enabled) {
    // A held press dropped by the base's enable change has already stopped repeating.
    StopRepeating();
    MButton::SetControlEnabled(enabled);
}

void LongPressButton::StopRepeating() {
    SetRunTimer(FALSE);
    // Without a manager, only the run flag is cleared.
    if (PaintManager* manager = GetManager()) {
        manager->DeleteTimer(this);
    }
}

BOOL LongPressButton::OnControlTimer() {
    // A tick after the release or while disabled sends nothing.
    if (!m_pressed || !m_enabled) {
        return 0;
    }
    SendMessageW(NOTIFY_REPEAT, 0, 0);
    return 1;
}

}  // namespace Quorl
