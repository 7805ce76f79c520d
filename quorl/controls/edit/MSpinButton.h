#pragma once

#include "quorl/controls/container/MPanel.h"

namespace Quorl {

class CImageButton;

// A small value field stepped by its up and down buttons (ids 30 and 31) or, while it has the
// focus, by the arrow keys, plus and minus, typed digits and Backspace; the value wraps
// around at the ends of its range. Every change is reported with notification 28.
class MSpinButton : public MPanel {
public:
    static constexpr UINT kUpId = 30;
    static constexpr UINT kDownId = 31;

    MSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override { return L"MSpinButton"; }
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& target, CRect clip) override;
    void DescribeAccessible(AccessibleInfo& info) override;
    // Its step buttons are its own parts, not controls a reader lists.
    BOOL HasAccessibleChildren() override { return 0; }
    // As digits typed: the value clamped to the range, 28 when it changed. The text must be
    // digits of at most the field's length.
    BOOL SetAccessibleValue(double value) override;
    BOOL SetAccessibleText(const std::wstring& text) override;
    BOOL TakesAccessibleText(const std::wstring& text) override;
    BOOL SetControlFocus(BOOL focus) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    void SetCurValue(int value);
    int GetCurValue() const { return m_value; }
    // 0 (and nothing changed) when max < min.
    BOOL SetRange(int min, int max);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    // Digits a typed value may have (at least 1).
    void SetLimitLength(int digits) { m_limitLength = digits < 1 ? 1 : digits; }
    int GetState() const { return m_state; }

private:
    void StepBy(int delta);
    void Wrap();
    void Changed(int before);

    int m_value = 0;
    int m_min = 1;
    int m_max = 100;
    int m_limitLength = 3;
    CImageButton* m_up = nullptr;
    CImageButton* m_down = nullptr;
    int m_state = 0;
};

}  // namespace Quorl
