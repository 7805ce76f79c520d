/*
 * Implements a scroll bar that maps a position in 0..max onto a thumb inside its track, vertical
 * or horizontal. SetRange is the one place that derives the automatic page, the thumb's length and
 * start, and whether the bar is shown; the setters and SetControlRect funnel through it. Mouse
 * handlers move the thumb in pixels through MoveRange, which converts back to a position and sends
 * NOTIFY_POSITION, while the setters change the position directly and send nothing. Drawing caches
 * the bar in a memory bitmap composed over what lies beneath it.
 */
#include "quorl/controls/container/MScroll.h"

#include <algorithm>
#include <cstdint>

#include "quorl/controls/container/MPanel.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {
namespace {

// The thumb never gets shorter than this unless the track is too short for it.
constexpr int kMinThumb = 100;
// When the proportional thumb is under kMinThumb and the track is no longer than kMinThumb plus
// this, the thumb becomes the track minus this: 50 in a 100 track.
constexpr int kShortTrackCut = 50;
// Pixels at each end of a strip frame kept unstretched, along the bar's length only.
constexpr int kEndCap = 6;

// Computes in 64 bits so products of positions and pixel lengths cannot overflow; a zero divisor
// yields 0, which covers an empty range or a thumb that fills the track.
int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    return c == 0 ? 0 : static_cast<int>(a * b / c);
}

}  // namespace

MScroll::MScroll(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MScroll(parent, id, rect, visible, true) {}

MScroll::MScroll(MObject* parent, UINT id, CRect rect, BOOL visible, bool vertical)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE), m_vertical(vertical) {
    m_stateCount = 3;
}

// Tells the parent panel to drop its pointer to this bar, so the panel's getters return null
// afterwards.
MScroll::~MScroll() {
    // Null once the panel itself is being destroyed (it is no MPanel any more by then).
    if (auto* panel = dynamic_cast<MPanel*>(m_parentControl)) {
        panel->ForgetBar(this);
    }
}

UINT MScroll::ResourceId() const {
    return m_manager ? m_manager->GetScrollVID() : 0;
}

void MScroll::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    if (!manager || m_image) {
        return;
    }
    // The manager's scroll resource id is used when it has one, otherwise ImageFile(); on a failed
    // load m_image stays null and no strip is drawn.
    ImgResInfo* info = nullptr;
    if (const UINT id = ResourceId()) {
        info = manager->GetResources().AddImgResInfo(id, L"PNG", 3, FALSE);
    } else {
        info = manager->GetResources().AddImgResInfo(ImageFile(), 3);
    }
    if (info && info->GetImage()) {
        m_image = info;
        // The strip holds three equal frames side by side.
        m_frameWidth = info->GetImage()->Width() / 3;
        m_frameHeight = info->GetImage()->Height();
    }
}

// A hidden bar is never hit, so presses over it fall through to the content.
BOOL MScroll::PtInRect(CPoint pt) {
    return m_shown && MControlFont::PtInRect(pt);
}

void MScroll::SetControlRect(CRect rect) {
    m_rect = rect;
    SetRange();
}

void MScroll::PlaceThumb(int start, int length) {
    if (m_vertical) {
        m_thumb = CRect(m_rect.left, start, m_rect.right, start + length);
    } else {
        m_thumb = CRect(start, m_rect.top, start + length, m_rect.bottom);
    }
}

void MScroll::SetRange() {
    const int track = std::max(TrackLength(), 0);
    // An automatic page equals the track but is at least a tenth of the range: track 100 with max
    // 800 keeps 100, max 2000 gives 200.
    if (m_page == 0 || m_autoPage) {
        m_page = track;
        if (static_cast<std::int64_t>(m_page) * 10 < m_max) {
            m_page = m_max / 10;
        }
        m_autoPage = 1;
    }
    m_pos = std::clamp(m_pos, 0, std::max(m_max, 0));
    // Nothing to scroll or no room: the bar hides, and MoveRange and the mouse handlers stop at
    // m_shown.
    if (m_max <= 0 || track == 0) {
        m_shown = 0;
        m_thumb.SetRectEmpty();
        return;
    }
    // Proportional length page × track / max: 100 × 100 / 800 = 12, under the minimum, so a 100
    // track gets a 50 thumb.
    int length = std::clamp(MulDiv(m_page, track, m_max), 0, track);
    if (length < kMinThumb) {
        length = track - kShortTrackCut > kMinThumb ? kMinThumb : track - kShortTrackCut;
    }
    // A track shorter than kShortTrackCut made the length negative, hence the second clamp.
    length = std::clamp(length, 0, track);
    const int span = track - length;
    const int top = TrackStart();
    // The offset is position × free span / max; position 400 of 800 over span 50 gives 25.
    int start = std::clamp(top + MulDiv(m_pos, span, m_max), top, top + track);
    if (start + length > top + track) {
        start = top + track - length;
        m_pos = MulDiv(start - top, m_max, span);
    }
    PlaceThumb(start, length);
    m_shown = m_page < m_max;
}

// Returns the pixels actually moved after clamping to the track, which the drag adds to its
// anchor; the position is derived back from the thumb.
int MScroll::MoveRange(int delta) {
    if (delta == 0 || !m_shown) {
        return 0;
    }
    const int top = TrackStart();
    const int span = TrackLength() - ThumbLength();
    const int start = ThumbStart();
    const int moved = std::clamp(start + delta, top, top + std::max(span, 0));
    const int applied = moved - start;
    if (applied == 0) {
        return 0;
    }
    PlaceThumb(moved, ThumbLength());
    m_pos = span > 0 ? MulDiv(moved - top, m_max, span) : 0;
    m_changing = 1;
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_POSITION, static_cast<UINT>(m_pos), 0);
    m_changing = 0;
    return applied;
}

// Clamped to 0..max and ignored when unchanged; unlike MoveRange it sends no NOTIFY_POSITION.
void MScroll::SetScrollCurrentPos(int pos) {
    const int clamped = std::clamp(pos, 0, std::max(m_max, 0));
    if (clamped == m_pos) {
        return;
    }
    m_pos = clamped;
    SetRange();
    UpdateControl(TRUE);
}

void MScroll::SetScrollCurrentPosEx(int pos) {
    SetScrollCurrentPos(pos);
}

void MScroll::SetScrollMaxRange(int max) {
    m_max = std::max(max, 0);
    SetRange();
    UpdateControl(TRUE);
}

// An explicit page turns the automatic page off, and a page of 0 turns it back on in SetRange; a
// step of 0 or less keeps the old step.
void MScroll::SetScrollSize(int page, int step) {
    m_page = std::max(page, 0);
    m_autoPage = 0;
    if (step > 0) {
        m_step = step;
    }
    SetRange();
    UpdateControl(TRUE);
}

void MScroll::SetScrollInfo(int max, int pos, int page, int step) {
    m_max = std::max(max, 0);
    m_pos = std::clamp(pos, 0, m_max);
    SetScrollSize(page, step);
}

// The position moves by rows × m_step, clamped to 0..max; 0 is returned when that leaves it
// unchanged, as at either end.
BOOL MScroll::ScrollRow(int rows) {
    const std::int64_t wanted = static_cast<std::int64_t>(m_pos) + std::int64_t{rows} * m_step;
    const int pos = static_cast<int>(std::clamp<std::int64_t>(wanted, 0, std::max(m_max, 0)));
    if (pos == m_pos) {
        return 0;
    }
    m_pos = pos;
    SetRange();
    UpdateControl(TRUE);
    return 1;
}

void MScroll::SetThumbState(int state) {
    if (state != m_thumbState) {
        m_thumbState = state;
        UpdateControl(TRUE);
    }
}

BOOL MScroll::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_shown || !m_enabled) {
        return 0;
    }
    if (m_thumbState == ThumbDragging) {
        // The anchor advances only by what was applied, so after the thumb is pinned at an end the
        // pointer must come back to the grab point on the thumb before it moves again.
        m_anchor += MoveRange(Along(pt) - m_anchor);
        return 1;
    }
    // Outside a drag, hover follows the thumb unless m_pressedInside is set; the return says
    // whether the pointer is over the bar.
    m_overBar = m_rect.PtInRect(pt) ? 1 : 0;
    if (!m_pressedInside) {
        SetThumbState(m_thumb.PtInRect(pt) ? ThumbHover : ThumbNormal);
    }
    return m_overBar;
}

BOOL MScroll::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_shown || !m_enabled) {
        return 0;
    }
    if (m_thumb.PtInRect(pt)) {
        m_anchor = Along(pt);
        SetThumbState(ThumbDragging);
        return 1;
    }
    // A page towards the pointer.
    const int stepPixels = std::max(MulDiv(TrackLength(), m_page, m_max), 1);
    MoveRange(Along(pt) < ThumbStart() ? -stepPixels : stepPixels);
    return 1;
}

BOOL MScroll::OnControlLButtonUp(UINT, CPoint pt) {
    // Only a drag's release is consumed.
    if (m_thumbState != ThumbDragging) {
        return 0;
    }
    m_anchor = -1;
    SetThumbState(m_thumb.PtInRect(pt) ? ThumbHover : ThumbNormal);
    return 1;
}

void MScroll::DrawStrip(Canvas& canvas, const CRect& dest, int frame) {
    const Bitmap& strip = m_image->GetImage()->GetBitmap();
    const CRect src(frame * m_frameWidth, 0, (frame + 1) * m_frameWidth, m_frameHeight);
    if (m_vertical) {
        canvas.DrawImageNine(strip, dest, src, 0, kEndCap, 0, kEndCap);
    } else {
        canvas.DrawImageNine(strip, dest, src, kEndCap, 0, kEndCap, 0);
    }
}

void MScroll::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The cached image is rebuilt only when GetUpdate() is false; otherwise the last one is copied
    // again.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        m_memBitmap.Clear(0);
        // What lies beneath is copied in first, so transparent parts of the strip show it.
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        if (m_shown && m_image && m_image->GetImage() && m_frameWidth > 0) {
            Canvas c(m_memBitmap);
            DrawStrip(c, m_memBitmap.Bounds(), 0);
            CRect thumb = m_thumb;
            thumb.OffsetRect(-m_rect.left, -m_rect.top);
            // Frame 1 for a hovered thumb, frame 2 otherwise, dragging included; the thumb is
            // shifted from host into bitmap coordinates first.
            DrawStrip(c, thumb, m_thumbState == ThumbHover ? 1 : 2);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
