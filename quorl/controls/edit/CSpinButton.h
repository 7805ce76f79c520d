#pragma once

#include "quorl/controls/edit/MRichEdit.h"

namespace Quorl {

class CImageButton;

// A numeric rich edit (0 … 100) with up and down buttons (ids 30 and 31) at its right edge.
// A click steps with wrap-around and sends 28; typed text is read as a number (empty as 0),
// clamped to the range and written back.
class CSpinButton : public MRichEdit {
public:
    static constexpr UINT kUpId = 30;
    static constexpr UINT kDownId = 31;

    CSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override { return L"CSpinButton"; }
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    void SetCurValue(int value);
    int GetCurValue() const { return m_value; }
    // 0 (and nothing changed) when max < min.
    BOOL SetRange(int min, int max);

protected:
    void OnTextChanged() override;
    bool DigitsOnly() const override { return true; }

private:
    void Place();

    int m_value = 0;
    int m_min = 0;
    int m_max = 100;
    CImageButton* m_up = nullptr;
    CImageButton* m_down = nullptr;
    bool m_writing = false;
};

}  // namespace Quorl
