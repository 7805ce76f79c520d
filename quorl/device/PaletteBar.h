#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// The hue strip of the lighting page: a 3-pixel rainbow line 5 pixels in from each side and a
// thumb moved by dragging, a press or the wheel. Only the release inside notifies (2); the page
// then reads PaletteHSLToRGB with its saturation.
class PaletteBar : public MControlFont {
public:
    static constexpr int kMargin = 5;
    static constexpr int kWheelStep = 2;

    PaletteBar(MObject* parent, UINT id, CRect rect, BOOL visible);
    void DescribeAccessible(AccessibleInfo& info) override;
    // The thumb placed at the hue's nearest point, then 2 as after a release on it.
    BOOL SetAccessibleValue(double degrees) override;

    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;

    // The thumb's hue at saturation 0…200 and lightness 0.5, with 255 in the top byte.
    COLORREF PaletteHSLToRGB(int saturation) const;
    COLORREF GetSelectColor() const { return m_selectColor; }
    void SetSelectColor(COLORREF colour);
    int GetThumbPos() const { return m_thumbPos; }
    void SetThumbPos(int pos);
    bool IsDragging() const { return m_dragging; }

private:
    // The strip's length; at least 1 so that a tiny control divides by nothing.
    int StripWidth() const;
    int HueDegrees() const;
    void MoveTo(int x);

    COLORREF m_selectColor = 0;
    int m_thumbPos = 180;
    bool m_dragging = false;
};

}  // namespace Quorl
