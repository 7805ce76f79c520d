#pragma once

#include "quorl/controls/button/CCheckButton.h"

namespace Quorl {

// A check-type button drawn as its title alone: the text colour unchecked, the checked-text
// colour checked, underlined under the pointer, grey when disabled.
class TextCheckButton : public CCheckButton {
public:
    TextCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                    BOOL enabled);

    void InitControl(PaintManager* manager) override;

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
};

}  // namespace Quorl
