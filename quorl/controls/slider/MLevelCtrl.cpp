/*
 * Draws a row of equal bars for an integer range and lets a press followed by a release on a bar
 * pick that level. GetBarRect derives each bar's place from the control's width and the range's
 * count, and LevelAt hit-tests by scanning those rects; painting and the mouse handlers build on
 * both. Mouse moves track a hover level that painting shows in a lighter colour. A button-down
 * inside arms m_pressed, which the button-up handler needs before it selects and notifies. Range
 * changes clamp the level and drop the hover.
 */
#include "quorl/controls/slider/MLevelCtrl.h"

#include <algorithm>
#include <cmath>

#include "quorl/render/Canvas.h"

namespace Quorl {

namespace {
constexpr ARGB kLit = 0xFF3E7BB6;
constexpr ARGB kHoverLit = 0xFF5E9BD6;
constexpr ARGB kDim = 0xFF2A3644;
constexpr ARGB kDisabled = 0xFF4A4A4A;
}  // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {}

BOOL MLevelCtrl::SetRangeValue(int minimum, int maximum) {
    // Counts in long long so that a range such as INT_MIN … INT_MAX cannot overflow while it is
    // measured; a refused call leaves range, level and hover untouched.
    if (maximum < minimum || static_cast<long long>(maximum) - minimum + 1 > kMaxLevels) {
        return 0;
    }
    m_min = minimum;
    m_max = maximum;
    m_level = std::clamp(m_level, m_min, m_max);
    // The old hover level may lie outside the new range, so it is cleared until the pointer moves
    // again.
    m_hoverLevel = -1;
    UpdateControl(TRUE);
    return 1;
}

int MLevelCtrl::SetLevelValue(int level) {
    const int next = std::clamp(level, m_min, m_max);
    if (next != m_level) {
        m_level = next;
        UpdateControl(TRUE);
    }
    return m_level;
}

CRect MLevelCtrl::GetBarRect(int level) const {
    const int count = Count();
    if (level < m_min || level > m_max) {
        return CRect();
    }
    // The gap is counted once per bar, trailing one included: 300 pixels wide with 16 levels gives
    // (300 - 80) / 16 = 13-pixel bars starting 18 pixels apart.
    const int width = (m_rect.Width() - count * kBarGap) / count;
    if (width <= 0) {
        return CRect();
    }
    const int x = m_rect.left + (level - m_min) * (width + kBarGap);
    // Bars are centred vertically in the control.
    const int top = m_rect.top + (m_rect.Height() - kBarHeight) / 2;
    return CRect(x, top, x + width, top + kBarHeight);
}

int MLevelCtrl::LevelAt(CPoint pt) const {
    // Linear scan that builds at most kMaxLevels rects.
    for (int level = m_min; level <= m_max; ++level) {
        if (GetBarRect(level).PtInRect(pt)) {
            return level;
        }
    }
    return -1;
}

BOOL MLevelCtrl::OnControlMouseMove(UINT, CPoint pt) {
    const bool inside = m_rect.PtInRect(pt);
    // Disabled or outside means no hover, and the repaint happens only when the hovered level
    // actually changes.
    const int hover = m_enabled && inside ? LevelAt(pt) : -1;
    if (hover != m_hoverLevel) {
        m_hoverLevel = hover;
        UpdateControl(TRUE);
    }
    return inside;
}

BOOL MLevelCtrl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    m_pressed = 1;
    return 1;
}

BOOL MLevelCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    // The flag is cleared on every release, so a release with no earlier press inside the control
    // never selects.
    const bool wasPressed = m_pressed;
    m_pressed = 0;
    if (!m_enabled || !wasPressed) {
        return 0;
    }
    // The level comes from the release point, which may be on a different bar than the press.
    const int level = LevelAt(pt);
    if (level < 0) {
        return 0;
    }
    SetLevelValue(level);
    // Notifies with the level even when it was already selected.
    SendMessageW(NOTIFY_CLICKED, static_cast<UINT>(level), 0);
    return 1;
}

void MLevelCtrl::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // Repaints into m_memBitmap only when GetUpdate reports false; otherwise the cached picture is
    // copied out again below.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        // Starts from what is already drawn under the control, so the gaps between bars show the
        // parent.
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        for (int level = m_min; level <= m_max; ++level) {
            CRect bar = GetBarRect(level);
            // All bars share one width, so once one is empty every later one is too.
            if (bar.IsRectEmpty()) {
                break;
            }
            bar.OffsetRect(-m_rect.left, -m_rect.top);
            // Example: with level 3 and hover 6 while enabled, bars up to 3 are lit, 4 … 6 take
            // the hover colour and the rest stay dim; a disabled control ignores the hover and
            // greys the lit bars.
            ARGB colour = level <= m_level ? kLit : kDim;
            if (!m_enabled) {
                colour = level <= m_level ? kDisabled : kDim;
            } else if (m_hoverLevel >= 0 && level <= m_hoverLevel && level > m_level) {
                colour = kHoverLit;
            }
            c.FillRect(bar, Color(colour));
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void MLevelCtrl::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Slider;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(m_level), double(m_min), double(m_max)};
}

BOOL MLevelCtrl::SetAccessibleValue(double value) {
    if (!m_enabled || !std::isfinite(value)) {
        return 0;
    }
    const int level = SetLevelValue(static_cast<int>(
        std::clamp(std::round(value), static_cast<double>(m_min), static_cast<double>(m_max))));
    // Sends the level even when it did not change.
    SendMessageW(NOTIFY_CLICKED, static_cast<UINT>(level), 0);
    return 1;
}

}  // namespace Quorl
