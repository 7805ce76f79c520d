#include "quorl/controls/button/CRadioButton.h"

#include "quorl/controls/button/ButtonGroup.h"

namespace Quorl {

CRadioButton::CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

void CRadioButton::OnClicked() {
    m_checked = 1;
    ResetGroupCheck();
    SetState(StateFor(true));
    SendMessageW(NOTIFY_CLICKED, 0, 0);
}

void CRadioButton::OnKeyToggle() {
    if (!m_checked) {
        m_checked = 1;
        ResetGroupCheck();
        SetState(StateFor(false));
    }
    SendMessageW(NOTIFY_TOGGLED, 0, m_checked);
}

BOOL CRadioButton::SetCheck(BOOL check) {
    const BOOL before = m_checked;
    const BOOL result = CCheckButton::SetCheck(check);
    if (result != before) {
        ResetGroupCheck();
    }
    return result;
}

void CRadioButton::ResetGroupCheck() {
    const wchar_t* cls = GetClassNameW();
    ForEachSibling(*this, [&](MControl& sibling) {
        if (!sibling.IsClass(cls)) {
            return;
        }
        auto* other = dynamic_cast<CRadioButton*>(&sibling);
        if (other && other->m_group == m_group && other->m_checked) {
            other->m_checked = 0;
            other->SetState(other->StateFor(false));
        }
    });
}

void CRadioButton::DescribeAccessible(AccessibleInfo& info) {
    DescribeButton(info, AccessibleRole::RadioButton, true);
}

}  // namespace Quorl
