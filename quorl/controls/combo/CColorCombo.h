#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// A colour drop-down's face: the skin frame with a swatch of the chosen colour. It opens no
// list of its own; its owner opens a palette on NOTIFY_CLICKED and marks it open meanwhile
// (SetIsOpen), which shows the pressed frame. Notifies NOTIFY_LBUTTONDOWN on a press and
// NOTIFY_CLICKED on a release inside.
class CColorCombo : public MControlFont {
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    CColorCombo(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    // A button that opens its owner's palette: expanded while it is open.
    void DescribeAccessible(AccessibleInfo& info) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    void SetAreaColor(Color colour);
    Color GetAreaColor() const { return m_area; }
    void SetIsOpen(BOOL open);
    BOOL GetIsOpen() const { return m_isOpen; }
    int GetState() const { return m_state; }
    int GetShownFrame() const { return m_isOpen ? Pressed : m_state; }
    // Where the swatch is drawn, relative to the control.
    CRect GetSwatchRect() const;

private:
    void SetState(int state);

    Color m_area{0xFFFFFFFF};
    BOOL m_isOpen = 0;
    BOOL m_pressed = 0;
    int m_state = Normal;
};

}  // namespace Quorl
