#pragma once

#include <memory>

#include "quorl/controls/button/StateButton.h"
#include "quorl/render/Image.h"

namespace Quorl {

// The push button: four frames (normal, hover, pressed, disabled) of the skin strip drawn as
// nine-part images over the button, the title centred on them. A press inside notifies 1, its
// release inside notifies 2; a release outside only drops the pressed look.
class MButton : public StateButton {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    void SetControlEnabled(BOOL enabled) override;

    // An icon strip of `frames` frames from the skin folder, owned by the button. 0, and no
    // icon kept, when the file cannot be loaded or is narrower than its frame count.
    BOOL SetIconImage(const wchar_t* file, int frames);
    bool HasIcon() const { return m_icon != nullptr; }
    CSize GetIconSize() const { return {m_iconWidth, m_iconHeight}; }
    // The corner size of the nine-part background.
    void SetFrameSize(int corner);
    int GetFrameSize() const { return m_frameCorner; }
    // Rectangles inside the button (relative to its top-left corner).
    void SetTextRect(CRect textRect, CRect iconRect);
    CRect GetTextRect() const { return m_textRect; }
    CRect GetIconRect() const { return m_iconRect; }

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
    // The title colour in each frame.
    virtual Color TitleColor(int frame) const;
    // The push-button rules after the state changed on a move (the bubble of some buttons).
    virtual void OnHoverChanged() {}
    void DrawTitle(Canvas& c, const CRect& box, Color colour, UINT vAlign);
    // Frame `frame` of the icon strip (its only frame when it has one) at (x, y).
    void DrawIconFrame(Canvas& c, int frame, int x, int y) const;
    // The resting state: normal, or disabled.
    int RestState() const { return m_enabled ? Normal : Disabled; }

    std::unique_ptr<Image> m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_iconFrames = 0;
    int m_frameCorner = 8;
    CRect m_iconRect;
    CRect m_textRect;
};

}  // namespace Quorl
