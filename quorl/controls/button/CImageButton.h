#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button drawn from its skin strip at natural size (no stretching, no title), with an
// optional icon centred on it. With a bubble mode its title shows in the tooltip bubble while
// the pointer is over it: mode 1 beside its right edge, mode 2 beside its left edge.
class CImageButton : public MButton {
public:
    enum BubbleMode { BubbleNone = 0, BubbleRight = 1, BubbleLeft = 2 };

    CImageButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled);
    ~CImageButton() override;

    void SetAlrBladderMode(int mode) { m_bubbleMode = mode; }
    int GetAlrBladderMode() const { return m_bubbleMode; }
    // Where the bubble points for the current mode, in client pixels.
    CPoint BubbleAnchor() const;

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
    void OnHoverChanged() override;

private:
    int m_bubbleMode = BubbleNone;
};

}  // namespace Quorl
