#pragma once

#include <memory>

#include "quorl/controls/button/StateButton.h"
#include "quorl/device/ValueEditWnd.h"

namespace Quorl {

// A checkable button with a colour strip at its left and a number that can be typed in place
// (the DPI level and polling-rate buttons). A press on the number opens the edit window; a
// press on the strip only checks. Buttons of this class with one group name check exclusively.
class ColorButtonEx : public StateButton {
public:
    enum State {
        Normal = 0,
        Hover = 1,
        Pressed = 2,
        Disabled = 3,
        Checked = 4,
        CheckedHover = 5,
        CheckedPressed = 6
    };
    static constexpr int kStripWidth = 15;

    ColorButtonEx(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                  BOOL enabled);
    ~ColorButtonEx() override;

    const wchar_t* GetClassNameW() override { return L"ColorButtonEx"; }
    void DescribeAccessible(AccessibleInfo& info) override;
    // A button that shows its number takes it as typed in place and then left: 29. Digits only,
    // as many as the edit window takes.
    BOOL SetAccessibleText(const std::wstring& text) override;
    BOOL TakesAccessibleText(const std::wstring& text) override;
    int FrameCount() const override { return 8; }
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    BOOL SetControlFocus(BOOL focus) override;
    void SetControlEnabled(BOOL enabled) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(BOOL visible) override;

    void SetColor(Color colour);
    Color GetColor() const { return m_colour; }
    // No-op for the current value; else the text becomes its decimal form (also in a shown
    // edit window) and the button repaints.
    void SetValue(int value);
    // The stored text as a number, which becomes the stored value (0 for no digits).
    int GetValue();
    void SetEditText(const CString& text);
    // The edit window's text while it is shown, else the stored text.
    CString GetEditText() const;
    void SetShowEdit(BOOL show);
    BOOL GetShowEdit() const { return m_showEdit; }
    void SetTextRect(CRect rect) { m_textRect = rect; }
    CRect GetTextRect() const { return m_textRect; }
    CRect CalcTextRect();
    BOOL GetCheck() const { return m_checked; }
    // Enabled buttons only; a change unchecks the rest of the group.
    void SetCheck(BOOL check);
    // No group handling; unchecking closes the editor.
    void SetControlCheck(BOOL check);
    void ResetGroupCheck();
    void SetGroupName(const CString& name) { m_group = name; }
    CString GetGroupName() const { return m_group; }
    CString GetTitleEx() const { return m_editText; }
    void SetEditWindow(ValueEditWnd* edit);
    ValueEditWnd* GetEditWindow() const { return m_editWnd.get(); }
    Font GetDefaultFont() const;
    COLORREF GetEditBKColor() const { return RGB(63, 85, 109); }
    COLORREF GetEditTextColor() const { return RGB(184, 211, 239); }

    void ShowEditor();
    void HideEditor();

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;

private:
    int ShownState(bool inside) const;
    void CheckFromUser(UINT code, LONG lParam);

    Color m_colour{0xFFFF0000};
    BOOL m_focusedEdit = 0;
    CString m_group;
    int m_value = 0;
    CString m_editText;
    BOOL m_showEdit = 0;
    std::unique_ptr<ValueEditWnd> m_editWnd;
    CRect m_textRect;
};

}  // namespace Quorl
