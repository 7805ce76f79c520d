#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// What every button and toggle shares: a visual state that indexes a cache of frames laid side
// by side (one per state, each drawn over a copy of the background under the control), the
// checked and pressed flags, and the hand cursor while the pointer is over an enabled button.
// A state change only shows another cached frame; title, font, colour and image changes
// redraw the frames.
class StateButton : public MControlFont {
public:
    StateButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlSetCursor(UINT flags, CPoint pt) override;
    void SetTextColor(Color colour) override;
    // With the focus, Space and Enter press and release the button as a click at its centre
    // would; other keys are left to the accelerator.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    // Whether the key with this modifier presses a focused button.
    static bool IsPressKey(UINT key, UINT modifier);

    int GetState() const { return m_state; }
    BOOL IsPressed() const { return m_pressed; }
    // The number of cached frames (the states the control can show).
    virtual int FrameCount() const { return 4; }

protected:
    // The button's title and role, with its check when it has one to show.
    void DescribeButton(AccessibleInfo& info, AccessibleRole role, bool checkable) const;

public:
protected:
    // Draws frame `frame` of the cache into box (the control's size at the origin); the
    // background is already there.
    virtual void DrawFrame(Canvas& c, int frame, const CRect& box) = 0;
    // Shows another frame: a repaint without redrawing the cache.
    void SetState(int state);
    // Frame `frame` of the skin strip (the last one when the strip is shorter), as nine-part
    // over box, or unscaled with its top-left corner at (x, y). Nothing without an image.
    void DrawSkinNine(Canvas& c, int frame, const CRect& box, int corner) const;
    void DrawSkinAt(Canvas& c, int frame, int x, int y) const;
    CRect SkinFrame(int frame) const;
    bool HasSkin() const;
    bool Inside(CPoint pt) const { return m_rect.PtInRect(pt) != 0; }
    void ClickByKey();

    int m_state = 0;
    BOOL m_checked = 0;
    BOOL m_pressed = 0;

private:
    bool m_handShown = false;
};

}  // namespace Quorl
