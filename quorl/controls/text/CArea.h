#pragma once

#include "quorl/core/Color.h"
#include "quorl/core/MControl.h"

namespace Quorl {

// A block of one colour over what lies beneath it. With a transparency at either end it
// fades from the start to the end percentage (top to bottom, or left to right when the
// direction is horizontal); opaque (0, 0) it is filled, optionally inside a 1-pixel frame.
class CArea : public MControl {
public:
    CArea(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;

    // Transparency percentages at the first and last row (or column), and the colour.
    void SetTransparent(int startPercent, int endPercent, COLORREF colour);
    // The last argument is not used.
    void SetFrame(BOOL frame, Color colour, int);

    int GetDirection() const { return m_direction; }
    int GetStartPercent() const { return m_startPercent; }
    int GetEndPercent() const { return m_endPercent; }
    COLORREF GetColour() const { return m_colour; }
    BOOL HasFrame() const { return m_frame; }

private:
    int m_direction = 1;
    int m_startPercent = 80;
    int m_endPercent = 80;
    COLORREF m_colour = 0xFFFFFF;
    BOOL m_frame = 0;
    Color m_frameColour{0xFE050505};
};

}  // namespace Quorl
