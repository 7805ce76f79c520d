/*
 * Makes a combo box act as one radio member of a named group that it shares with MButton2
 * controls. A release of a press inside the enabled box checks it, and ResetGroupCheck then clears
 * every MComboBox2 or MButton2 sibling with the same group name before the base class handles the
 * release. While checked and enabled, the box shows the Pressed frame and answers mouse moves
 * itself.
 */
#include "quorl/controls/combo/MComboBox2.h"

#include "quorl/controls/button/ButtonGroup.h"
#include "quorl/controls/button/MButton2.h"

namespace Quorl {

MComboBox2::MComboBox2(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MComboBox(parent, id, rect, visible, enabled) {}

int MComboBox2::ShownFrame() const {
    // Disabled wins: a checked but disabled box falls back to whatever frame the base class picks.
    return m_checked && m_enabled ? Pressed : MComboBox::ShownFrame();
}

BOOL MComboBox2::OnControlMouseMove(UINT flags, CPoint pt) {
    if (m_checked) {
        // While checked, the base hover handling is skipped, so moves cannot change the frame; the
        // result only says whether an enabled box holds the point.
        return m_enabled && m_rect.PtInRect(pt);
    }
    return MComboBox::OnControlMouseMove(flags, pt);
}

BOOL MComboBox2::OnControlLButtonUp(UINT flags, CPoint pt) {
    if (m_enabled && m_pressed && m_rect.PtInRect(pt)) {
        // Checked before the base handler runs, so the box is already checked and its group
        // cleared when the base handles the release.
        m_checked = 1;
        ResetGroupCheck();
    }
    return MComboBox::OnControlLButtonUp(flags, pt);
}

BOOL MComboBox2::SetControlFocus(BOOL focus) {
    MComboBox::SetControlFocus(focus);
    m_focusFlag = focus ? 1 : 0;
    UpdateControl(TRUE);
    return 1;
}

void MComboBox2::SetCheck(BOOL check) {
    if (!m_enabled) {
        return;
    }
    // Normalised to 0 or 1, so a nonzero value such as 2 compares equal to a stored check of 1.
    check = check ? 1 : 0;
    const bool changed = check != m_checked;
    SetControlCheck(check);
    if (changed) {
        ResetGroupCheck();
    }
}

void MComboBox2::SetControlCheck(BOOL check) {
    m_checked = check ? 1 : 0;
    m_state = m_checked ? kCheckedState : (m_enabled ? Normal : Disabled);
    UpdateControl(FALSE);
}

void MComboBox2::ResetGroupCheck() {
    ForEachSibling(*this, [&](MControl& sibling) {
        if (auto* combo = dynamic_cast<MComboBox2*>(&sibling)) {
            if (combo->m_group == m_group && combo->m_checked) {
                combo->m_checked = 0;
                // The sibling's flag is cleared directly rather than through its SetCheck, which
                // would call ResetGroupCheck again from inside this walk.
                combo->m_state = combo->IsEnabled() ? Normal : Disabled;
                combo->UpdateControl(FALSE);
            }
        } else if (auto* button = dynamic_cast<MButton2*>(&sibling)) {
            if (button->GetGroupName() == m_group && button->GetCheck()) {
                button->SetControlCheck(FALSE);
            }
        }
    });
}

}  // namespace Quorl
