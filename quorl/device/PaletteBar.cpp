/*
 * A horizontal hue slider: m_thumbPos is a pixel offset along a strip that starts kMargin in from
 * the left edge, and the hue in whole degrees is that offset's share of the strip times 360.
 * Presses, drags, the wheel and assistive values move the thumb and ask for a repaint, but only a
 * release inside the control or an assistive value sends NOTIFY_CLICKED. Drawing rebuilds a cached
 * bitmap only when it is stale, and each rebuild refreshes m_selectColor from the thumb.
 */
#include "quorl/device/PaletteBar.h"

#include <algorithm>
#include <cmath>

#include "quorl/device/ColorConvert.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr COLORREF kOpaque = 0xFF000000;
}

PaletteBar::PaletteBar(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE) {
    m_stateCount = 1;
    m_selectColor = HSLToRGB(HueDegrees() / 360.0, 1.0, 0.5) | kOpaque;
}

int PaletteBar::StripWidth() const {
    return std::max(m_rect.Width() - 2 * kMargin, 1);
}

int PaletteBar::HueDegrees() const {
    // Integer division truncates: thumb 95 on a 190-pixel strip gives 180, and 96 gives 181.
    return m_thumbPos * 360 / StripWidth();
}

COLORREF PaletteBar::PaletteHSLToRGB(int saturation) const {
    // Saturation 200 maps to 1.0 and 100 maps to 0.5.
    return HSLToRGB(HueDegrees() / 360.0, saturation / 200.0, 0.5) | kOpaque;
}

void PaletteBar::SetSelectColor(COLORREF colour) {
    m_selectColor = colour;
    UpdateControl(TRUE);
}

void PaletteBar::SetThumbPos(int pos) {
    m_thumbPos = std::clamp(pos, 0, StripWidth());
    UpdateControl(TRUE);
}

void PaletteBar::MoveTo(int x) {
    m_thumbPos = std::clamp(x - (m_rect.left + kMargin), 0, StripWidth());
    UpdateControl(TRUE);
}

BOOL PaletteBar::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int local = pt.x - m_rect.left;
    // Only a press on the 11 pixels from m_thumbPos, measured from the control's left edge, starts
    // a drag. A press elsewhere still makes the thumb jump there, but later moves do not follow
    // it.
    if (local >= m_thumbPos && local <= m_thumbPos + 10) {
        m_dragging = true;
    }
    MoveTo(pt.x);
    return 1;
}

BOOL PaletteBar::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    if (m_dragging) {
        MoveTo(pt.x);
    }
    return 1;
}

BOOL PaletteBar::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // Any release while enabled ends the drag, even one outside the control, but only a release
    // inside sends the notification.
    m_dragging = false;
    if (m_rect.PtInRect(pt)) {
        SendMessageW(NOTIFY_CLICKED, 0, 0);
        return 1;
    }
    return 0;
}

BOOL PaletteBar::SetAccessibleValue(double degrees) {
    if (!m_enabled || !std::isfinite(degrees)) {
        return 0;
    }
    // For example, 90° on a 190-pixel strip gives 47.5, which rounds to 48.
    const double along = std::clamp(degrees, 0.0, 360.0) * StripWidth() / 360.0;
    SetThumbPos(static_cast<int>(std::lround(along)));
    SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
}

BOOL PaletteBar::OnControlScroll(int, UINT direction, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    // Direction 1 steps left and any other direction steps right. Nothing is sent to the parent,
    // and there is no repaint when the clamp leaves the thumb where it was.
    const int next =
        std::clamp(m_thumbPos + (direction == 1 ? -kWheelStep : kWheelStep), 0, StripWidth());
    if (next != m_thumbPos) {
        m_thumbPos = next;
        UpdateControl(TRUE);
    }
    return 1;
}

void PaletteBar::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        // The pixels below the control are copied in first, so whatever the line and thumb leave
        // untouched shows the window behind.
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const int w = m_rect.Width() - 2 * kMargin;
        const int h = m_rect.Height();
        for (int k = 0; k < w; ++k) {
            // Each column gets a whole-degree hue: with w 190, column 95 gives 180, which is cyan.
            COLORREF colour = HSLToRGB((360 * k / w) / 360.0, 1.0, 0.5);
            // Black stands for "no colour" in the platform's brush; keep the line visible.
            if (colour == 0) {
                colour = 1;
            }
            c.FillSolidRect(CRect(kMargin + k, h / 2 - 2, kMargin + k + 1, h / 2 + 1), colour);
        }
        if (m_image && m_image->GetImage()) {
            c.DrawImage(*m_image->GetImage(),
                        CRect(m_thumbPos, 0, m_thumbPos + m_frameWidth, m_frameHeight),
                        CRect(0, 0, m_frameWidth, m_frameHeight));
        }
        m_selectColor = HSLToRGB(HueDegrees() / 360.0, 1.0, 0.5) | kOpaque;
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void PaletteBar::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Slider;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(HueDegrees()), 0, 360};
}

}  // namespace Quorl
