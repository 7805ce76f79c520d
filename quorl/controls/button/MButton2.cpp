/*
 * Radio-style push button. A release inside after a press checks it, clears the check of every
 * other MButton2 of its group among the same siblings, settles the look and then sends the click.
 * SetCheck applies the same group rule to checks set from code while the button is enabled.
 */
#include "quorl/controls/button/MButton2.h"

#include "quorl/controls/button/ButtonGroup.h"

namespace Quorl {

MButton2::MButton2(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MButton3(parent, id, rect, visible, enabled) {
    m_frameCorner = 10;
}

BOOL MButton2::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool click = m_pressed && Inside(pt);
    m_pressed = 0;
    // The check and the group are settled before SetState and the notification, so a listener
    // already sees only this button checked.
    if (click) {
        m_checked = 1;
        ResetGroupCheck();
    }
    SetState(StateFor(Inside(pt)));
    if (click) {
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
    return Inside(pt);
}

BOOL MButton2::SetCheck(BOOL check) {
    const BOOL result = MButton3::SetCheck(check);
    if (m_enabled && check) {
        ResetGroupCheck();
    }
    return result;
}

void MButton2::ResetGroupCheck() {
    const wchar_t* cls = GetClassNameW();
    ForEachSibling(*this, [&](MControl& sibling) {
        if (!sibling.IsClass(cls)) {
            return;
        }
        auto* other = dynamic_cast<MButton2*>(&sibling);
        if (other && other->m_group == m_group && other->m_checked) {
            other->m_checked = 0;
            other->SetState(other->StateFor(false));
        }
    });
}

Color MButton2::TitleColor(int frame) const {
    return frame >= Pressed ? Color(0xFFB8D3EF) : m_textColor;
}

}  // namespace Quorl
