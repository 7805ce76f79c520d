#pragma once

#include "quorl/controls/button/StateButton.h"

namespace Quorl {

// A swatch of one colour: four frames filled with it, a white outline under the pointer and
// when checked or pressed, a grey one when disabled. A press checks it (unchecking the other
// visible, enabled colour buttons of its group) and notifies 1; the release inside notifies 2.
class CColorButton : public StateButton {
public:
    enum State { Normal = 0, Hover = 1, Checked = 2, Disabled = 3 };

    CColorButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override { return L"ColorButton"; }
    void DescribeAccessible(AccessibleInfo& info) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    void SetControlEnabled(BOOL enabled) override;

    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }
    // The resulting value; a disabled button keeps its value.
    BOOL SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    void SetControlCheck(BOOL check);
    void SetGroupName(const CString& name) { m_group = name; }
    CString GetGroupName() const { return m_group; }
    void ResetGroupCheck();
    void SetVisibleBorder(bool border) { m_border = border; }

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
    int StateFor(bool inside) const;

private:
    COLORREF m_colour = 0xFFFFFF;
    bool m_border = true;
    CString m_group;
};

}  // namespace Quorl
