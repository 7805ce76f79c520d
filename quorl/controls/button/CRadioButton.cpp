/*
 * Adds radio behaviour to the check box: OnClicked and OnKeyToggle only ever check, and
 * ResetGroupCheck then clears the same-class siblings with the same group name. With the focus, an
 * arrow key collects the group's focusable members and sorts them by top, then left. It steps one
 * member with wrap-around, moves the focus there and clicks that member by key.
 */
#include "quorl/controls/button/CRadioButton.h"

#include <algorithm>
#include <vector>

#include "quorl/controls/button/ButtonGroup.h"
#include "quorl/core/ControlHost.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {

CRadioButton::CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

void CRadioButton::OnClicked() {
    // A click on an already checked button still clears the group and notifies NOTIFY_CLICKED.
    m_checked = 1;
    ResetGroupCheck();
    // Hover state, because a click is a release inside.
    SetState(StateFor(true));
    SendMessageW(NOTIFY_CLICKED, 0, 0);
}

void CRadioButton::OnKeyToggle() {
    // When already checked nothing changes, but NOTIFY_TOGGLED is still sent, with value 1.
    if (!m_checked) {
        m_checked = 1;
        ResetGroupCheck();
        SetState(StateFor(false));
    }
    SendMessageW(NOTIFY_TOGGLED, 0, m_checked);
}

BOOL CRadioButton::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    int step = 0;
    if (key == static_cast<UINT>(VK_LEFT) || key == static_cast<UINT>(VK_UP)) {
        step = -1;
    } else if (key == static_cast<UINT>(VK_RIGHT) || key == static_cast<UINT>(VK_DOWN)) {
        step = 1;
    }
    // Other keys, arrows with any modifier, and keys without the focus go to the check box
    // handling, such as Space and Enter.
    if (step == 0 || modifier != 0 || !m_focused) {
        return CCheckButton::OnControlKeyDown(key, repeat, modifier);
    }
    // Seeded with this button, so find below always locates it.
    std::vector<CRadioButton*> group{this};
    const wchar_t* cls = GetClassNameW();
    ForEachSibling(*this, [&](MControl& sibling) {
        auto* other = sibling.IsClass(cls) ? dynamic_cast<CRadioButton*>(&sibling) : nullptr;
        if (other && other->m_group == m_group && FocusTraversal::CanTakeFocus(other)) {
            group.push_back(other);
        }
    });
    std::sort(group.begin(), group.end(), [](CRadioButton* a, CRadioButton* b) {
        const CRect ra = a->GetRect();
        const CRect rb = b->GetRect();
        // Reading order: the smaller top wins, and equal tops are ordered by left.
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    const auto here = std::find(group.begin(), group.end(), this) - group.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // Adding count before the modulo keeps the index non-negative: here 0, step -1 and count 3
    // give (0 - 1 + 3) % 3 = 2, the last member.
    CRadioButton* next = group[static_cast<size_t>((here + step + count) % count)];
    // In a group of one, next is this button: nothing moves, but the key is still consumed.
    if (next != this && m_host) {
        m_host->SetFocusControl(next);
        next->ClickByKey();
    }
    return 1;
}

BOOL CRadioButton::SetCheck(BOOL check) {
    // The old value is kept so the group is reset only on a real change. The base returns the
    // unchanged value for a disabled button.
    const BOOL before = m_checked;
    const BOOL result = CCheckButton::SetCheck(check);
    if (result != before) {
        // Runs on a change to unchecked too, and this ResetGroupCheck does not test the own value,
        // so other checked members are cleared then as well.
        ResetGroupCheck();
    }
    return result;
}

void CRadioButton::ResetGroupCheck() {
    const wchar_t* cls = GetClassNameW();
    ForEachSibling(*this, [&](MControl& sibling) {
        // There is no visibility or enabled test, so hidden and disabled members are cleared too.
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
