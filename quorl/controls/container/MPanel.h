#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

class CScrollHorizontal;
class CScrollVertical;
class MScroll;

// A scrolling container, the base of every composite control. Children keep host-client
// coordinates; the panel never moves them. Scrolling translates the points its children are
// given and shifts their drawing and repaint requests by the bars' offsets, clipped at the
// panel's edge. The two bars are children with ids 1 and 2, kept at the end of the control
// list so that they are drawn above the content and take the presses on them.
class MPanel : public MControlFont {
public:
    MPanel(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"MPanel"; }
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlEnabled(BOOL enabled) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(Canvas&, CRect) override {}
    BOOL DrawSubControls(Canvas& target, CRect clip) override;
    void SetUpdate(BOOL update, DWORD backColour) override;
    BOOL OnCheckMouseResponse(UINT, CPoint) override { return 1; }
    BOOL OnMousePointChange(CPoint& pt) override;
    LONG OnControlUpdate(CRect rect, BOOL update, MControl* control) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;
    // Children's notifications go up unchanged, so the dialog sees the child's own id.
    LONG OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    // The container factory (ControlRegistry::Container()); kind 0 adds to the area list,
    // 1 to the control list, anything else to no list. Null for an unknown class name.
    virtual MControl* CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                                 int flag1, int flag2);
    virtual MControl* CreateControl(UINT kind, MObject* parent, const wchar_t* className, UINT id,
                                    CRect rect, const wchar_t* text, int flag1, int flag2);
    virtual MControl* CreateControl(const wchar_t* className, UINT id, CRect rect,
                                    const wchar_t* text, int flag1, int flag2);
    virtual BOOL OnControlKeyUp(UINT, UINT, UINT) { return 0; }

    // Null once the bar was removed from the panel.
    CScrollVertical* GetScrollVertical() const { return m_vbar; }
    CScrollHorizontal* GetScrollHorizontal() const { return m_hbar; }
    // When off the panel neither translates points nor scrolls on the wheel.
    void SetScrollEnabled(BOOL enabled) { m_scrollEnabled = enabled ? 1 : 0; }
    BOOL IsScrollEnabled() const { return m_scrollEnabled; }
    // The bars' thickness (at least 1); takes effect at the next layout.
    void SetScrollBarWidth(int thickness);
    int GetVirtualHeight() const { return m_virtualHeight; }
    int GetVirtualWidth() const { return m_virtualWidth; }
    // How far the content is scrolled (0, 0 when it fits or scrolling is off).
    CPoint GetScrollOffset() const;
    BOOL IsInitialised() const { return m_initialised; }
    // Called by a bar being destroyed.
    void ForgetBar(const MScroll* bar);

protected:
    bool IsBar(const MControl* c) const;
    // Moves the bars behind the content children in the control list.
    void KeepBarsLast();
    // The content extent and the bars' ranges from the children's rects.
    void LayoutContent();

    BOOL m_initialised = 0;
    int m_virtualHeight = 0;
    int m_virtualWidth = 0;
    CScrollVertical* m_vbar = nullptr;
    CScrollHorizontal* m_hbar = nullptr;
    int m_barThickness = 5;
    BOOL m_scrollEnabled = 1;

private:
    void DrawContent(Canvas& target, const CRect& visible, CPoint offset);
    Bitmap m_scratch;  // the content drawn in its own coordinates while scrolled
};

}  // namespace Quorl
