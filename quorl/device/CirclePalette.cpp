/*
 * Draws a colour ring and turns presses, drags and assistive slider values into a picked colour.
 * Every pick goes through Pick. It tests the distance from the control's centre, makes sure the
 * cached ring bitmap matches the current size, reads the colour under the point and stores it with
 * the marker, then repaints and notifies. DrawControl paints that same cached ring under the
 * marker, so the colour shown and the colour read come from one bitmap. The marker stays at (-1,
 * -1) until the first pick, and both the drawing and the degree reading test for that.
 */
#include "quorl/device/CirclePalette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "quorl/device/ColorConvert.h"

#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

CirclePalette::CirclePalette(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_stateCount = 1;
}

void CirclePalette::RenderRing() {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    // The ring is rebuilt only when the control's size changes; an unchanged size keeps the cached
    // pixels.
    if (m_ring.Width() == w && m_ring.Height() == h) {
        return;
    }
    m_ring = Bitmap(w, h);
    if (m_image && m_image->GetImage()) {
        Canvas c(m_ring);
        // One frame of the skin, frame width by height from its top left, is stretched over the
        // whole control.
        c.DrawImage(*m_image->GetImage(), CRect(0, 0, w, h),
                    CRect(0, 0, m_frameWidth, m_frameHeight));
        return;
    }
    // Without a skin image: the hues around the centre, on the ring that takes presses.
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > kInner && d <= kOuter + 0.5) {
                // This is the angle counter-clockwise from the right, as a fraction of a turn. A
                // pixel straight above the centre has dx 0 and -dy positive, so atan2 gives π/2
                // and the hue is 0.25. The lower half gives negative values, which the next line
                // wraps into 0…1.
                double hue = std::atan2(-dy, dx) / (2 * M_PI);
                hue = hue < 0 ? hue + 1 : hue;
                m_ring.SetPixel(x, y, ColorrefToArgb(HSLToRGB(hue, 1.0, 0.5), 255));
            }
        }
    }
}

bool CirclePalette::Pick(CPoint pt) {
    const CPoint centre = m_rect.CenterPoint();
    const long long dx = pt.x - centre.x;
    const long long dy = pt.y - centre.y;
    const long long d2 = dx * dx + dy * dy;
    // Squared distances avoid a square root. The ring is (64, 115], so a point exactly 64 pixels
    // right of the centre (4096) is refused and one at 115 is taken.
    if (d2 <= kInner * kInner || d2 > kOuter * kOuter) {
        return false;
    }
    // Called here so that the read below uses a bitmap of the current size.
    RenderRing();
    const ARGB pixel = m_ring.GetPixel(pt.x - m_rect.left, pt.y - m_rect.top);
    if ((pixel >> 24) == 0) {
        return false;  // a gap in the ring's picture
    }
    m_colour = ArgbToColorref(pixel);
    m_marker = pt;
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_COLOR, 0, static_cast<LONG>(m_colour));
    return true;
}

BOOL CirclePalette::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    // A drag starts on any press inside the rectangle, even one that misses the ring, so a drag
    // can move onto the ring later.
    m_dragging = true;
    m_last = pt;
    Pick(pt);
    return 1;
}

BOOL CirclePalette::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled || !m_dragging) {
        return 0;
    }
    // The comparison is with the last point tried, not the last move. From (100,100), a move to
    // (104,105) is swallowed, while one to (106,100) picks and becomes the new reference.
    if (std::abs(pt.x - m_last.x) <= kDragSlack && std::abs(pt.y - m_last.y) <= kDragSlack) {
        return 1;
    }
    m_last = pt;
    Pick(pt);
    return 1;
}

BOOL CirclePalette::OnControlLButtonUp(UINT, CPoint) {
    const bool was = m_dragging;
    m_dragging = false;
    // Reports the release as handled only when a drag was under way.
    return was;
}

void CirclePalette::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The memory bitmap is rebuilt only when GetUpdate reports false; otherwise the previous
    // picture is copied out unchanged.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        RenderRing();
        c.DrawImage(m_ring, 0, 0);
        if (m_marker.x >= 0) {
            const float x = static_cast<float>(m_marker.x - m_rect.left);
            const float y = static_cast<float>(m_marker.y - m_rect.top);
            // Draws two circles, grey 10 px and white 8 px across, both centred on the marker in
            // control coordinates.
            c.DrawEllipse(x - 5, y - 5, 10, 10, Color(0xFF808080), 1.5f);
            c.DrawEllipse(x - 4, y - 4, 8, 8, Color(0xFFFFFFFF), 1.5f);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

BOOL CirclePalette::SetAccessibleValue(double degrees) {
    if (!m_enabled || !std::isfinite(degrees)) {
        return 0;
    }
    const double angle = std::clamp(std::round(degrees), 0.0, double(kMaxDegrees)) * M_PI / 180;
    // 89.5 pixels lies halfway across the ring, so the point passes Pick's distance test. For
    // example, 90 degrees gives (centre.x, centre.y - 90).
    constexpr double kMiddle = (kInner + kOuter) / 2.0;
    const CPoint centre = m_rect.CenterPoint();
    // Screen y grows downwards; the ring's angles grow counter-clockwise.
    const CPoint on(centre.x + static_cast<int>(std::lround(kMiddle * std::cos(angle))),
                    centre.y - static_cast<int>(std::lround(kMiddle * std::sin(angle))));
    return Pick(on) ? 1 : 0;
}

int CirclePalette::MarkerDegrees() const {
    if (m_marker.x < 0) {
        // Before any pick, the colour's hue stands in; % 360 folds a hue that rounds to 360 back
        // to 0.
        return static_cast<int>(std::lround(RGBToHSL(m_colour).h * 360)) % 360;
    }
    const CPoint centre = m_rect.CenterPoint();
    const double turn = std::atan2(-double(m_marker.y - centre.y), double(m_marker.x - centre.x));
    // atan2 gives -180…180 with y flipped so angles count counter-clockwise. Adding 360 before %
    // keeps the result positive, so a marker straight below the centre gives -90 and then 270.
    return (static_cast<int>(std::lround(turn * 180 / M_PI)) + 360) % 360;
}

void CirclePalette::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Slider;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(MarkerDegrees()), 0, double(kMaxDegrees)};
    // Room for '#', six hex digits and the terminator.
    wchar_t hex[16];
    // COLORREF keeps red in its low byte.
    std::swprintf(hex, 16, L"#%02X%02X%02X", m_colour & 0xFF, (m_colour >> 8) & 0xFF,
                  (m_colour >> 16) & 0xFF);
    info.description = hex;
}

}  // namespace Quorl
