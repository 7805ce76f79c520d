#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// A colour ring: the skin image stretched over the control and a small round marker. A press
// or drag on the ring (more than 64 and at most 115 pixels from the centre) takes the ring's
// colour under the pointer and notifies 27 with it in lParam; while dragging, moves of 5
// pixels or less are ignored. To assistive technology it is a slider of the marker's place
// around the ring in degrees (0 at the right, counter-clockwise, as the drawn ring's hues).
class CirclePalette : public MControlFont {
public:
    static constexpr int kInner = 64;
    static constexpr int kOuter = 115;
    static constexpr int kDragSlack = 5;
    static constexpr int kMaxDegrees = 359;

    CirclePalette(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    // Its value is the marker's angle (before any pick, the colour's hue); its chosen colour
    // is its description.
    void DescribeAccessible(AccessibleInfo& info) override;
    // A press on the middle of the ring at that angle (0…359): the colour there, notified 27.
    BOOL SetAccessibleValue(double degrees) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    COLORREF GetColor() const { return m_colour; }
    CPoint GetMarker() const { return m_marker; }

private:
    // Takes the colour at pt when it lies on the ring; whether it did.
    bool Pick(CPoint pt);
    void RenderRing();
    int MarkerDegrees() const;

    COLORREF m_colour = 255;
    CPoint m_marker{-1, -1};
    CPoint m_last;
    bool m_dragging = false;
    // The ring as drawn, without the marker: where colours are read.
    Bitmap m_ring;
};

}  // namespace Quorl
