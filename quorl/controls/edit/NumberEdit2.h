#pragma once

#include "quorl/controls/edit/NumberField.h"

namespace Quorl {

// A value field 1 … 20 with up and down arrows stacked at its right edge; disabled, its
// buttons are disabled too and it ignores them.
class NumberEdit2 : public NumberField {
public:
    NumberEdit2(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"NumberEdit2"; }
    void SetControlEnabled(BOOL enabled) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

protected:
    const wchar_t* UpImage() const override { return L"img_btn_value_up.png"; }
    const wchar_t* DownImage() const override { return L"img_btn_value_down.png"; }
    CRect UpRect() const override;
    CRect DownRect() const override;
    CEditWnd* MakeEditor() override;
};

}  // namespace Quorl
