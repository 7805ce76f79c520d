#pragma once

#include "quorl/controls/button/MButton3.h"

namespace Quorl {

// A two-state push button that behaves as a radio button: a click checks it (never unchecks
// it), unchecks the other MButton2 of its group among its siblings and notifies 2.
class MButton2 : public MButton3 {
public:
    MButton2(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override { return L"MButton2"; }
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Checking also unchecks the rest of the group.
    BOOL SetCheck(BOOL check);
    void SetGroupName(const CString& name) { m_group = name; }
    CString GetGroupName() const { return m_group; }
    // Unchecks every other MButton2 of the group without notifying it.
    void ResetGroupCheck();

protected:
    Color TitleColor(int frame) const override;

private:
    CString m_group = L"MouseFunction";
};

}  // namespace Quorl
