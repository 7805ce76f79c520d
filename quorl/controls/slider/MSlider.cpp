/*
 * Lays out and paints a horizontal slider whose position is kept in m_progress as an offset from
 * m_min in 0 … Span(). Layout turns the progress into a thumb rect on a track inset by half a
 * thumb, and MoveThumbPos does the reverse for a pointer x; each mutator changes the progress,
 * calls Layout and then UpdateControl. A press on the thumb arms dragging and adds the timer, and
 * OnControlTimer then polls the cursor until the release removes the timer. Pointer, wheel and
 * timer moves send NOTIFY_POSITION with minimum plus progress; keyboard and accessibility moves
 * add NOTIFY_CLICKED after it.
 */
#include "quorl/controls/slider/MSlider.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "quorl/controls/slider/SliderKeys.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr ARGB kTrackColour = 0xFF394451;
constexpr ARGB kFilledColour = 0xFF88A9BC;
// Height of the band at the bottom of the control where the value text is drawn.
constexpr int kTextBand = 20;
}  // namespace

MSlider::MSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_tabStop = 1;
    m_textColor = Color(0xFF050505);
    m_hAlign = 1;
    m_runTimer = 1;
    // Builds track and thumb rects from the first rect so hit tests work before any resize.
    Layout();
}

int MSlider::Span() const {
    // Subtracts in long long because a minimum of INT_MIN and a maximum of INT_MAX would overflow
    // int; the result is then clamped to int's range.
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_max) - m_min, INT_MIN, INT_MAX));
}

UINT MSlider::Value() const {
    // Minimum plus offset in long long, then converted to UINT for the message argument; a
    // negative sum wraps modulo 2^32.
    return static_cast<UINT>(static_cast<long long>(m_min) + m_progress);
}

void MSlider::SetControlRect(CRect rect) {
    m_rect = rect;
    Layout();
}

void MSlider::Layout() {
    // A zero size falls back to the thumb image's frame size, which stays 0 until SetThumbImage
    // succeeds.
    if (m_thumbWidth == 0) {
        m_thumbWidth = m_thumbFrameWidth;
    }
    if (m_thumbHeight == 0) {
        m_thumbHeight = m_thumbFrameHeight;
    }
    // Inset by half the thumb as drawn, so that the thumb stays inside the control at both
    // ends of the range.
    const int half = m_thumbWidth / 2;
    // Example: a control from x 260 to 560 with a 30-pixel thumb gets a track from 275 to 545; the
    // max keeps the right edge from crossing the left on a control narrower than the thumb.
    m_trackRect = CRect(m_rect.left + half, m_rect.top,
                        std::max(m_rect.left + half, m_rect.right - half), m_rect.bottom);
    const int length = m_trackRect.Width();
    int offset = 0;
    if (Span() >= 1 && length > 0) {
        // Scales in long long to avoid overflow; with length 270 and span 255, progress 127 puts
        // the thumb centre 270 * 127 / 255 = 134 pixels in.
        offset = static_cast<int>(static_cast<long long>(length) * m_progress / Span());
        offset = std::clamp(offset, 0, length);
    }
    const int centre = m_trackRect.left + offset;
    // The thumb rect spans the control's full height; only drawing shrinks it to m_thumbHeight.
    m_thumbRect = CRect(centre - m_thumbWidth / 2, m_rect.top,
                        centre - m_thumbWidth / 2 + m_thumbWidth, m_rect.bottom);
}

void MSlider::SetThumbSize(int width, int height) {
    // Negative sizes become 0, which Layout then replaces with the frame size.
    m_thumbWidth = std::max(width, 0);
    m_thumbHeight = std::max(height, 0);
    Layout();
    UpdateControl(TRUE);
}

BOOL MSlider::SetImage(const wchar_t* file, int frames) {
    if (!m_manager || !file || !*file || frames < 1) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, 4);
    // The frame count and path are recorded only when TakeImage accepts the image.
    if (!TakeImage(info, 4)) {
        return 0;
    }
    m_stateCount = frames;
    m_imagePath = file;
    return 1;
}

BOOL MSlider::SetThumbImage(const wchar_t* file) {
    if (!m_manager || !file || !*file) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, 4);
    if (!info || !info->GetImage()) {
        return 0;
    }
    m_thumbImage = info;
    // The thumb image is a strip of four equal frames side by side.
    m_thumbFrameWidth = info->GetImage()->Width() / 4;
    m_thumbFrameHeight = info->GetImage()->Height();
    Layout();
    UpdateControl(TRUE);
    return 1;
}

int MSlider::SetProgress(int value) {
    // Cut to the span rather than to the maximum, so a range that does not start at 0 never
    // shows a value beyond its maximum.
    const long long relative = std::min<long long>(static_cast<long long>(value) - m_min, Span());
    // A value below the minimum leaves the progress as it is, and so does any value while the
    // maximum is below the minimum, since the cut to a negative span makes it negative.
    if (relative < 0 || relative == m_progress) {
        return m_progress;
    }
    m_progress = static_cast<int>(relative);
    Layout();
    UpdateControl(TRUE);
    return m_progress;
}

void MSlider::ClampProgress() {
    // An empty or inverted range pins the progress to 0.
    m_progress = Span() > 0 ? std::clamp(m_progress, 0, Span()) : 0;
}

void MSlider::SetMinProgress(int minimum) {
    m_min = minimum;
    ClampProgress();
    Layout();
    UpdateControl(TRUE);
}

void MSlider::SetMaxProgress(int maximum) {
    m_max = maximum;
    ClampProgress();
    Layout();
    UpdateControl(TRUE);
}

void MSlider::SetScale(int scale) {
    // Zero would make the displayed value a division by zero, so it becomes 1.
    m_scale = scale == 0 ? 1 : scale;
    UpdateControl(TRUE);
}

void MSlider::SetShowText(BOOL show) {
    m_showText = show ? 1 : 0;
    UpdateControl(TRUE);
}

int MSlider::MoveThumbPos(CPoint pt) {
    const int length = m_trackRect.Width();
    long long relative = 0;
    if (length > 0 && Span() > 0) {
        // Inverse of Layout: pointer x 410 on a track starting at 275 with length 270 and span 255
        // gives 135 * 255 / 270 = 127; points past either end clamp to 0 or to the span.
        relative = static_cast<long long>(pt.x - m_trackRect.left) * Span() / length;
        relative = std::clamp<long long>(relative, 0, Span());
    }
    // Nothing is sent when the pointer lands on the same value, so positions reported during a
    // drag always differ from the one before.
    if (relative != m_progress) {
        m_progress = static_cast<int>(relative);
        Layout();
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_POSITION, Value(), 0);
    }
    return m_progress;
}

void MSlider::SetThumbState(int state) {
    if (state != m_thumbState) {
        m_thumbState = state;
        UpdateControl(TRUE);
    }
}

BOOL MSlider::OnControlMouseMove(UINT, CPoint pt) {
    const bool inside = m_rect.PtInRect(pt);
    if (!m_enabled) {
        return inside;
    }
    // While dragging, moves follow the pointer even outside the control and are claimed.
    if (m_thumbState == ThumbDragging) {
        MoveThumbPos(pt);
        return 1;
    }
    SetThumbState(m_thumbRect.PtInRect(pt) ? ThumbHover : ThumbNormal);
    return inside;
}

BOOL MSlider::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // A press beside the thumb makes it jump there; it is dragged when it then lies under it.
    MoveThumbPos(pt);
    if (!m_thumbRect.PtInRect(pt)) {
        SetThumbState(ThumbNormal);
        return 1;
    }
    SetThumbState(ThumbDragging);
    m_dragging = 1;
    // Starts the throttle clock, so the first timer-driven move waits kDragFollowMs.
    m_lastDragTick = std::chrono::steady_clock::now();
    // The thumb follows the pointer on the animation timer only while it is dragged.
    AddMTimer();
    return 1;
}

BOOL MSlider::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // Ends the drag and removes the timer whether or not a drag was running.
    m_dragging = 0;
    if (m_manager) {
        m_manager->DeleteTimer(this);
    }
    SetThumbState(m_thumbRect.PtInRect(pt) ? ThumbHover : ThumbNormal);
    // Sent on every release while enabled, even one with no earlier press on this control.
    SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
}

BOOL MSlider::OnControlScroll(int, UINT direction, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt) || Span() <= 0) {
        return 0;
    }
    // Towards the user is one step down.
    const int next = std::clamp(m_progress + (direction == 1 ? -1 : 1), 0, Span());
    if (next != m_progress) {
        m_progress = next;
        Layout();
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_POSITION, Value(), 0);
    }
    return 1;
}

BOOL MSlider::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    const std::optional<int> next =
        m_focused && m_enabled ? SliderKeyTarget(key, modifier, m_progress, Span()) : std::nullopt;
    if (!next) {
        return MControlFont::OnControlKeyDown(key, repeat, modifier);
    }
    MoveByKeyboard(*next);
    return 1;
}

BOOL MSlider::SetAccessibleValue(double value) {
    if (!m_enabled || Span() <= 0 || !std::isfinite(value)) {
        return 0;
    }
    MoveByKeyboard(AccessibleProgress(value, m_min, Span()));
    return 1;
}

void MSlider::MoveByKeyboard(int next) {
    // Both notifications go out only when the progress actually changes.
    if (next != m_progress) {
        m_progress = next;
        Layout();
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_POSITION, Value(), 0);
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
}

BOOL MSlider::OnControlTimer() {
    if (!m_dragging || !m_visible || m_thumbState != ThumbDragging || !m_manager) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    // Ticks arriving within kDragFollowMs of the last move are skipped.
    if (now - m_lastDragTick < std::chrono::milliseconds(kDragFollowMs)) {
        return 0;
    }
    m_lastDragTick = now;
    POINT cursor{};
    // Reads the cursor itself and converts it to the paint window's client coordinates; a failed
    // query skips this tick.
    if (!Platform::Current().GetCursorPos(cursor) ||
        !Platform::Current().ScreenToClient(m_manager->GetPaintWnd(), cursor)) {
        return 0;
    }
    MoveThumbPos(CPoint(cursor));
    return 1;
}

void MSlider::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const int w = m_rect.Width();
        const float y = m_rect.Height() / 2.0f;
        // The line runs from half a thumb on each side, matching m_trackRect in local coordinates.
        const float start = static_cast<float>(m_thumbWidth / 2);
        c.DrawLine(start, y, static_cast<float>(w - m_thumbWidth / 2), y, Color(kTrackColour),
                   2.0f);
        // The thumb and filled part are drawn only with a loaded thumb image and a non-empty
        // range; otherwise only the bare track line appears.
        if (m_thumbImage && m_thumbImage->GetImage() && m_min < m_max) {
            CRect thumb = m_thumbRect;
            thumb.OffsetRect(-m_rect.left, -m_rect.top);
            const float centre = (thumb.left + thumb.right) / 2.0f;
            // The filled part shows only while enabled and once the thumb centre is past the
            // track's start.
            if (centre > start && m_enabled) {
                c.DrawLine(start, y, centre, y, Color(kFilledColour), 2.0f);
            }
            const int height = std::min(m_thumbHeight, thumb.Height());
            // The thumb is centred vertically and never taller than its rect.
            const int top = thumb.top + (thumb.Height() - height) / 2;
            // The strip's last frame is its disabled look.
            const int frame = m_enabled ? 0 : 3;
            c.DrawImage(*m_thumbImage->GetImage(),
                        CRect(thumb.left, top, thumb.right, top + height),
                        CRect(frame * m_thumbFrameWidth, 0, (frame + 1) * m_thumbFrameWidth,
                              m_thumbFrameHeight));
        }
        if (m_showText) {
            wchar_t text[96];
            // Example: title "Vol ", value 50, scale 1 and maximum 100 give "Vol 50%"; the percent
            // sign appears only when the maximum is exactly 100.
            std::swprintf(text, 96, L"%ls%lld%ls", m_title.GetString(),
                          static_cast<long long>(static_cast<int>(Value())) / m_scale,
                          m_max == 100 ? L"%" : L"");
            // The text sits in the bottom kTextBand pixels across the full width.
            c.DrawText(text, CRect(0, m_rect.Height() - kTextBand, w, m_rect.Height()),
                       GetGDIFont(), m_textColor, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    // Copies the cached picture out whether it was just redrawn or reused.
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void MSlider::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Slider;
    info.name = m_title.GetString();
    // m_progress counts from the minimum.
    info.value = AccessibleValue{double(m_min + m_progress), double(m_min), double(m_max)};
}

}  // namespace Quorl
