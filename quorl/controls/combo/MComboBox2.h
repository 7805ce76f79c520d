#pragma once

#include "quorl/controls/combo/MComboBox.h"

namespace Quorl {

// A combo box that is also one member of a radio group shared with MButton2: a click checks
// it, unchecks the others of its group among its siblings and opens the list. While checked
// it shows its pressed frame.
class MComboBox2 : public MComboBox {
public:
    static constexpr int kCheckedState = 4;

    MComboBox2(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override { return L"MComboBox2"; }
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL SetControlFocus(BOOL focus) override;

    // On an enabled control: checked = check, and the group reset when it changed.
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    // Sets the flag without touching the group.
    void SetControlCheck(BOOL check);
    void SetGroupName(const CString& name) { m_group = name; }
    CString GetGroupName() const { return m_group; }
    // Unchecks every other MComboBox2 and MButton2 of the group, without notifications.
    void ResetGroupCheck();
    BOOL HasFocusFlag() const { return m_focusFlag; }

protected:
    int ShownFrame() const override;

private:
    BOOL m_focusFlag = 0;
    BOOL m_checked = 0;
    CString m_group = L"MouseFunction";
};

}  // namespace Quorl
