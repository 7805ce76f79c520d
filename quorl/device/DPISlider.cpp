/*
 * Draws a horizontal slider and moves it in response to input. The position runs from 0 to
 * Range(), and adding m_min gives the progress. Layout turns the position into the thumb's
 * rectangle, so it is called again after any change to the rectangle, the scale, the image or the
 * position. Presses, drags, timer polling, the wheel, keys and accessibility all end in
 * ChangePosition, which lays out, repaints and sends NOTIFY_POSITION with the progress. The
 * painted image is kept in m_memBitmap and rebuilt only when GetUpdate() returns false.
 */
#include "quorl/device/DPISlider.h"

#include "quorl/controls/slider/SliderKeys.h"

#include <algorithm>
#include <cmath>

#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr ARGB kBackground = 0xFF3F556D;
constexpr ARGB kTick = 0xFF88A9BC;
constexpr ARGB kLabel = 0xFFB8D3EF;
constexpr int kTickStep = 18;
}  // namespace

DPISlider::DPISlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    // Four states match the thumb frames: normal, hover and dragging, plus frame 3, which is drawn
    // while the slider is disabled.
    m_tabStop = 1;
    m_textColor = Color(0xFF050505);
    m_stateCount = 4;
    m_runTimer = 1;
    Layout();
}

void DPISlider::SetControlRect(CRect rect) {
    m_rect = rect;
    Layout();
}

// A scale of zero or below falls back to 1.0, so Scaled() can never collapse the geometry or turn
// it around.
void DPISlider::SetScaleValue(float scale) {
    m_scaleValue = scale > 0 ? scale : 1.0f;
    Layout();
    UpdateControl(TRUE);
}

void DPISlider::Layout() {
    // m_thumbWidth and m_thumbHeight start at 16 and 13, so the image's frame size is used only
    // after they are set to zero.
    const int width = m_thumbWidth ? m_thumbWidth : m_frameWidth;
    const int height = m_thumbHeight ? m_thumbHeight : m_frameHeight;
    // The track keeps fixed design coordinates (x 50 to 303, y 10 to 30) times the scale; at 1.4
    // it becomes (70, 14)-(424, 42).
    m_trackRect = CRect(Scaled(50), Scaled(10), Scaled(303), Scaled(30));
    const int w = m_trackRect.Width();
    // The multiplication is done in 64 bits. Example: position 59, width 253 and Range 119 give 59
    // × 253 / 119 = 125, and the offsets below add 50 to give 175.
    int centre =
        Range() > 0 ? static_cast<int>(static_cast<long long>(m_position) * w / Range()) : 0;
    centre = std::clamp(centre, 0, std::max(w, 0));
    // The thumb hangs Scaled(30) below the control's top. Only its position is scaled; its size is
    // not.
    m_thumbRect = CRect(centre - width / 2, Scaled(30), centre + width / 2, height + Scaled(30));
    m_thumbRect.OffsetRect(m_rect.left + m_trackRect.left, m_rect.top);
}

BOOL DPISlider::SetImage(const wchar_t* file, int states) {
    if (!MControlFont::SetImage(file, states)) {
        return 0;
    }
    Layout();
    UpdateControl(TRUE);
    return 1;
}

int DPISlider::SetProgress(int value) {
    // Cut to the range, so the progress never reads beyond the maximum.
    const long long position = std::min<long long>(static_cast<long long>(value) - m_min, Range());
    if (position < 0 || position == m_position) {
        return m_position;
    }
    m_position = static_cast<int>(position);
    Layout();
    UpdateControl(TRUE);
    return m_position;
}

void DPISlider::ChangePosition(int position) {
    m_position = position;
    Layout();
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_POSITION, static_cast<UINT>(GetProgress()), 0);
}

// Works the other way from Layout: x 176 gives 119 × 126 / 253 = 59. Points before or after the
// track are cut to 0 or Range(). An empty track returns early, before the division.
int DPISlider::MoveThumbPos(CPoint pt) {
    const int w = m_trackRect.Width();
    if (w <= 0) {
        return m_position;
    }
    long long position =
        static_cast<long long>(Range()) * (pt.x - (m_rect.left + m_trackRect.left)) / w;
    position = std::clamp<long long>(position, 0, Range());
    if (position != m_position) {
        ChangePosition(static_cast<int>(position));
    }
    return m_position;
}

void DPISlider::SetThumbState(int state) {
    if (state != m_thumbState) {
        m_thumbState = state;
        UpdateControl(TRUE);
    }
}

BOOL DPISlider::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // While the thumb is dragged, every move sets the position, wherever the pointer is; otherwise
    // a move only updates the hover state.
    if (m_thumbState == ThumbDragging) {
        MoveThumbPos(pt);
        return 1;
    }
    SetThumbState(m_thumbRect.PtInRect(pt) ? ThumbHover : ThumbNormal);
    return m_rect.PtInRect(pt);
}

BOOL DPISlider::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // Hit-tested before the jump: a press on the thumb starts a drag, and so does a press on the
    // track when the thumb has jumped to lie under the pointer.
    const bool onThumb = m_thumbRect.PtInRect(pt);
    MoveThumbPos(pt);
    if (onThumb || m_thumbRect.PtInRect(pt)) {
        SetThumbState(ThumbDragging);
        // Starting the clock at the press makes the first timer poll wait a full kPollMs.
        m_polling = true;
        m_lastPoll = std::chrono::steady_clock::now();
        // The thumb follows the pointer on the animation timer only while it is dragged.
        AddMTimer();
    }
    return 1;
}

BOOL DPISlider::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // Releasing stops polling and takes the slider off the manager's timer. NOTIFY_CLICKED is sent
    // with zero parameters on every release, even when nothing moved.
    m_polling = false;
    if (m_manager) {
        m_manager->DeleteTimer(this);
    }
    SetThumbState(m_thumbRect.PtInRect(pt) ? ThumbHover : ThumbNormal);
    SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
}

BOOL DPISlider::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_enabled) {
        return 0;
    }
    // Towards the user is one step down; the wheel stops where dragging does.
    const int next = std::clamp(m_position + (direction == 1 ? -1 : 1), 0, Range());
    if (next != m_position) {
        ChangePosition(next);
    }
    return 1;
}

BOOL DPISlider::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    // When the slider lacks the focus, is disabled or gets a key with no target, the base class
    // handles the key.
    const std::optional<int> next =
        m_focused && m_enabled ? SliderKeyTarget(key, modifier, m_position, Range()) : std::nullopt;
    if (!next) {
        return MControlFont::OnControlKeyDown(key, repeat, modifier);
    }
    MoveByKeyboard(*next);
    return 1;
}

BOOL DPISlider::SetAccessibleValue(double value) {
    if (!m_enabled || Range() <= 0 || !std::isfinite(value)) {
        return 0;
    }
    MoveByKeyboard(AccessibleProgress(value, m_min, Range()));
    return 1;
}

void DPISlider::MoveByKeyboard(int position) {
    if (position != m_position) {
        ChangePosition(position);
        SendMessageW(NOTIFY_CLICKED, 0, 0);  // as the release after a press on the track
    }
}

BOOL DPISlider::OnControlTimer() {
    // A tick does nothing unless a drag is polling, the slider is visible and it has a manager.
    if (!m_polling || !m_visible || m_thumbState != ThumbDragging || !m_manager) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    // At most one poll per kPollMs, and only once strictly more than that has passed since the
    // last one.
    if (now - m_lastPoll <= std::chrono::milliseconds(kPollMs)) {
        return 0;
    }
    m_lastPoll = now;
    // The cursor is read in screen coordinates and converted into the paint window's client area,
    // so a pointer outside the control still maps to a track x.
    POINT cursor{};
    if (!Platform::Current().GetCursorPos(cursor) ||
        !Platform::Current().ScreenToClient(m_manager->GetPaintWnd(), cursor)) {
        return 0;
    }
    MoveThumbPos(CPoint(cursor));
    return 1;
}

void DPISlider::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        c.FillRect(CRect(0, 0, m_rect.Width(), m_rect.Height()), Color(kBackground));
        const int ticks = Scaled(15);
        const int limit = m_trackRect.right + Scaled(50) - m_trackRect.left;
        // Ticks are 18 pixels apart from Scaled(50), with at most Scaled(15) of them. At scale 1
        // that gives 15 ticks from x 50 to 302, all within the limit of 303. The 0.5 offset
        // centres each line on its pixel column.
        for (int i = 0, x = Scaled(50); i < ticks && x <= limit; ++i, x += kTickStep) {
            const float fx = x + 0.5f;
            c.DrawLine(fx, static_cast<float>(Scaled(18)), fx, static_cast<float>(Scaled(26)),
                       Color(kTick), 1.0f);
        }
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        c.DrawText(L"100", CRect(10, Scaled(13), 10 + Scaled(30), Scaled(33)), GetGDIFont(),
                   Color(kLabel), format);
        c.DrawText(L"12000", CRect(Scaled(320), Scaled(13), Scaled(320) + Scaled(55), Scaled(33)),
                   GetGDIFont(), Color(kLabel), format);
        if (m_image && m_image->GetImage() && m_frameWidth > 0) {
            // A disabled slider draws frame 3, and an enabled one draws its thumb state. Both are
            // cut to the last frame the strip has.
            const int frame = !m_enabled ? std::min(3, m_stateCount - 1)
                                         : std::min(m_thumbState, m_stateCount - 1);
            const int x = m_thumbRect.left - m_rect.left;
            const int y = m_thumbRect.top - m_rect.top;
            c.DrawImage(*m_image->GetImage(), CRect(x, y, x + m_frameWidth, y + m_frameHeight),
                        CRect(frame * m_frameWidth, 0, (frame + 1) * m_frameWidth, m_frameHeight));
        }
    }
    // The cached image is copied to the control's position on every paint, whether or not it was
    // rebuilt.
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void DPISlider::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Slider;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(GetProgress()), double(m_min), double(m_max)};
}

}  // namespace Quorl
