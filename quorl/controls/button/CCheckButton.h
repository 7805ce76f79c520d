#pragma once

#include "quorl/controls/button/StateButton.h"

namespace Quorl {

// A check box: eight frames, the four push-button states unchecked (0-3), then checked (4-7).
// The box is the skin strip's frame at the left, the title follows 8 pixels after it. A click
// toggles it and notifies 2, and so do Space and Enter while it has the focus; its accelerator
// toggles it and notifies 7 with the new value.
class CCheckButton : public StateButton {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    static constexpr int kCheckedOffset = 4;
    static constexpr int kTitleGap = 8;

    CCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled);

    int FrameCount() const override { return 8; }
    void InitControl(PaintManager* manager) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL SetControlFocus(BOOL focus) override;

    // The resulting value; a disabled control keeps its value.
    virtual BOOL SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    // Sets the value without the enabled test or a group reset.
    void SetControlCheck(BOOL check);
    void SetCheckedTextColor(Color colour);
    BOOL IsSpaceToggle() const { return m_spaceToggle; }
    void SetHotKey(UINT key, UINT modifier) {
        m_hotKey = key;
        m_hotKeyModifier = modifier;
    }

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;
    Color TitleColor(int frame) const;
    // The state at rest, or under the pointer.
    int StateFor(bool inside) const;
    // A click was released inside: the new value, and the notification that follows.
    virtual void OnClicked();
    // The accelerator.
    virtual void OnKeyToggle();

    Color m_checkedTextColor{0xFFFFFFFF};
    BOOL m_spaceToggle = 0;
};

}  // namespace Quorl
