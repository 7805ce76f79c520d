#pragma once

#include "quorl/controls/button/CCheckButton.h"

namespace Quorl {

// A radio button: drawn as the check box, but a click or Space only ever checks it, and
// checking it unchecks the other radio buttons of its group (same group name, same parent)
// without notifying them.
class CRadioButton : public CCheckButton {
public:
    CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled);

    const wchar_t* GetClassNameW() override { return L"RadioButton"; }
    void DescribeAccessible(AccessibleInfo& info) override;
    BOOL SetCheck(BOOL check) override;
    // With the focus, the arrows move it to the group's previous or next usable member (in
    // reading order, wrapping) and check that one as a click would.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    void SetGroupName(const wchar_t* name) { m_group = name ? name : L""; }
    CString GetGroupName() const { return m_group; }
    // Unchecks every other radio button of the group without notifying it.
    void ResetGroupCheck();

protected:
    void OnClicked() override;
    void OnKeyToggle() override;

private:
    CString m_group;
};

}  // namespace Quorl
