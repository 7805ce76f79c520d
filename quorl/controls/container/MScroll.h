#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// A scroll bar over a content of `maximum` units, of which `page` units are in view. The image
// is a strip of three frames: the track, the thumb under the pointer, the thumb otherwise.
// Moving the thumb by the pointer sends NOTIFY_POSITION with the new position; setting the
// position from code sends nothing. Vertical unless a derived class says otherwise.
class MScroll : public MControlFont {
public:
    enum ThumbState { ThumbNormal = 0, ThumbHover = 1, ThumbDragging = 2 };

    MScroll(MObject* parent, UINT id, CRect rect, BOOL visible);
    // A panel's bar tells the panel it is gone, whoever removed it.
    ~MScroll() override;

    const wchar_t* GetClassNameW() override { return L"MScroll"; }
    void InitControl(PaintManager* manager) override;
    // Only a shown bar takes the pointer, so a bar without content lets clicks through.
    BOOL PtInRect(CPoint pt) override;
    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Positions are clamped to [0, maximum].
    void SetScrollCurrentPos(int pos);
    void SetScrollCurrentPosEx(int pos);
    // A negative maximum counts as 0.
    void SetScrollMaxRange(int max);
    // page 0 computes the page from the bar's length; a step below 1 keeps the old step.
    void SetScrollSize(int page, int step);
    void SetScrollInfo(int max, int pos, int page, int step);
    // Moves the position by rows × step; whether it changed.
    BOOL ScrollRow(int rows);
    int GetScrollCurrentPos() const { return m_pos; }
    int GetScrollMaxRange() const { return m_max; }
    int GetScrollPage() const { return m_page; }
    int GetScrollStep() const { return m_step; }
    BOOL IsChangeing() const { return m_changing; }
    BOOL IsShown() const { return m_shown; }
    int GetThumbState() const { return m_thumbState; }
    CRect GetThumbRect() const { return m_thumb; }
    bool IsVertical() const { return m_vertical; }

    // Recomputes the page (when automatic), the thumb and whether the bar is shown.
    virtual void SetRange();
    virtual void SetRangeEx() { SetRange(); }
    // Moves the thumb by delta pixels along the bar, kept inside it, and reports the new
    // position; answers the distance really moved.
    virtual int MoveRange(int delta);

protected:
    MScroll(MObject* parent, UINT id, CRect rect, BOOL visible, bool vertical);
    // The skin strip: the toolkit's resource when the manager names one, else the file.
    virtual UINT ResourceId() const;
    virtual const wchar_t* ImageFile() const { return L"img_scroll_v.png"; }

private:
    int Along(CPoint pt) const { return m_vertical ? pt.y : pt.x; }
    int TrackStart() const { return m_vertical ? m_rect.top : m_rect.left; }
    int TrackLength() const { return m_vertical ? m_rect.Height() : m_rect.Width(); }
    int ThumbStart() const { return m_vertical ? m_thumb.top : m_thumb.left; }
    int ThumbLength() const { return m_vertical ? m_thumb.Height() : m_thumb.Width(); }
    void PlaceThumb(int start, int length);
    void SetThumbState(int state);
    void DrawStrip(Canvas& canvas, const CRect& dest, int frame);

    bool m_vertical = true;
    int m_thumbState = ThumbNormal;
    BOOL m_overBar = 0;
    BOOL m_shown = 0;
    BOOL m_changing = 0;
    int m_max = 1000;
    int m_pos = 0;
    int m_page = 0;
    int m_step = 10;
    CRect m_thumb;
    BOOL m_autoPage = 0;
    int m_anchor = -1;
};

}  // namespace Quorl
