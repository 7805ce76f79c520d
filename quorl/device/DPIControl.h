#pragma once

#include <memory>

#include "quorl/controls/container/MPanel.h"
#include "quorl/device/CDPIEditWnd.h"

namespace Quorl {

class CCheckButton;
class CColorButton;
class LongPressButton;

// A DPI level in one piece: a check box (30), a colour box (31), minus (36) and plus (35)
// buttons stepping the value by 50 within 50…19000, and the value between them, typed in place
// after a press on it. Levels of one group name select exclusively.
class DPIControl : public MPanel {
public:
    static constexpr UINT kCheckId = 30;
    static constexpr UINT kColourId = 31;
    static constexpr UINT kPlusId = 35;
    static constexpr UINT kMinusId = 36;
    static constexpr int kStep = 50;
    static constexpr int kMinValue = 50;
    static constexpr int kMaxValue = 19000;

    DPIControl(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~DPIControl() override;

    const wchar_t* GetClassNameW() override { return L"DPIControl"; }
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    BOOL SetControlFocus(BOOL focus) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    void SetDPIValue(int value);
    // The edit window's number while it is shown, else the stored value.
    int GetDPIValue() const;
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }
    void SetCheck(BOOL check);
    BOOL GetCheck() const;
    // Selected (the level being edited) or not; SetCheckStateEx also deselects the group.
    void SetCheckState(BOOL state);
    void SetCheckStateEx(BOOL state);
    BOOL GetCheckState() const { return m_selected; }
    void ResetGroupCheck();
    void SetGroupName(const CString& name) { m_group = name; }
    CString GetGroupName() const { return m_group; }
    void SetEditText(const CString& text);
    CRect GetTextRect() const { return m_valueRect; }
    CString GetTitleEx() const;
    void SetEditWindow(CDPIEditWnd* edit) { m_editWnd.reset(edit); }
    CDPIEditWnd* GetEditWindow() const { return m_editWnd.get(); }
    Font GetDefaultFont() const { return Font(L"Arial", m_fontSize, m_fontStyle); }

    void ShowEditor();
    void HideEditor();

private:
    void Layout();
    void Step(int delta);

    int m_value = 500;
    COLORREF m_colour = 255;
    BOOL m_selected = 0;
    CString m_group{L"DPIControl"};
    std::unique_ptr<CDPIEditWnd> m_editWnd;
    ImgResInfo* m_editImage = nullptr;
    CRect m_valueRect;
    CCheckButton* m_check = nullptr;
    CColorButton* m_colourBox = nullptr;
    LongPressButton* m_plus = nullptr;
    LongPressButton* m_minus = nullptr;
};

}  // namespace Quorl
