#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button whose title is a help text: it is shown in the tooltip bubble, 20 pixels
// right of the button's left edge at its top, while the pointer is over the button.
class CHelpButton : public MButton {
public:
    CHelpButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                BOOL enabled);
    ~CHelpButton() override;

    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    CPoint BubbleAnchor() const { return CPoint(m_rect.left + 20, m_rect.top); }

protected:
    // The text is for the bubble, not for the face.
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
};

}  // namespace Quorl
