#pragma once

#include "quorl/controls/edit/NumberField.h"

namespace Quorl {

// A value field 0 … 20 with + and − buttons at its ends; its buttons stay usable while the
// field is disabled.
class NumberEdit : public NumberField {
public:
    NumberEdit(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"NumberEdit"; }
    void SetControlEnabled(BOOL enabled) override;

protected:
    const wchar_t* UpImage() const override { return L"img_btn_addvalue.png"; }
    const wchar_t* DownImage() const override { return L"img_btn_subtract.png"; }
    CRect UpRect() const override;
    CRect DownRect() const override;
    CEditWnd* MakeEditor() override;
};

}  // namespace Quorl
