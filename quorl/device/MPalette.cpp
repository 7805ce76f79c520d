/*
 * Picks a colour in HSL kept as three integers: hue 0–360 on the field's x, lightness 20–200 on
 * its y and saturation 0–200 on the bar's y. Each is turned into a 0–1 fraction for HSLToRGB
 * whenever the colour is read. A press decides by rectangle whether the drag is on the field or
 * the bar, moves update that same part, and the release ends the drag. The field image depends
 * only on its size and is cached; the bar and the markers are drawn on every repaint.
 */
#include "quorl/device/MPalette.h"

#include <algorithm>
#include <cmath>

#include "quorl/device/ColorConvert.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

MPalette::MPalette(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE) {}

CRect MPalette::GetFieldRect() const {
    // The field is the control's width less kBarGap, at least 1, and m_height tall. A 300-wide
    // control gives a 262-wide field, and the 16-wide bar at the right leaves 22 pixels between
    // them.
    return CRect(m_rect.left, m_rect.top, m_rect.left + std::max(m_rect.Width() - kBarGap, 1),
                 m_rect.top + m_height);
}

CRect MPalette::GetBarRect() const {
    return CRect(m_rect.right - kBarWidth, m_rect.top, m_rect.right, m_rect.top + m_height);
}

COLORREF MPalette::GetSelectColor() const {
    return HSLToRGB(m_hue / 360.0, m_saturation / 200.0, m_lightness / 200.0);
}

void MPalette::SetSelectColor(COLORREF colour) {
    const HSL hsl = RGBToHSL(colour);
    // Values are rounded to integers; the modulo turns a full-circle hue of 360 into 0, and
    // lightness is clamped into the field's range. No notification is sent here.
    m_hue = static_cast<int>(hsl.h * 360 + 0.5) % 360;
    m_saturation = static_cast<int>(hsl.s * 200 + 0.5);
    m_lightness = std::clamp(static_cast<int>(hsl.l * 200 + 0.5), kMinLightness, kMaxLightness);
    UpdateControl(TRUE);
}

void MPalette::SetPalletHeight(int height) {
    m_height = std::max(height, 1);
    m_field = Bitmap();
    UpdateControl(TRUE);
}

BOOL MPalette::SetThumbImage(const wchar_t* file) {
    if (!m_manager || !file || !*file) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, 4);
    if (!info || !info->GetImage()) {
        return 0;
    }
    m_thumb = info;
    UpdateControl(TRUE);
    return 1;
}

void MPalette::TakeField(CPoint pt) {
    const CRect f = GetFieldRect();
    const int x = std::clamp(pt.x - f.left, 0, f.Width());
    const int y = std::clamp(pt.y - f.top, 0, f.Height());
    // Points are clamped to the field, so a drag past its edge pins the value. On a 262 × 150
    // field, x 131 gives hue 180 and y 75 gives lightness 20 + 75 × 180 / 150 = 110; the right
    // edge is held at 359.
    m_hue = std::min(x * 360 / std::max(f.Width(), 1), 359);
    m_lightness = kMinLightness + y * (kMaxLightness - kMinLightness) / std::max(f.Height(), 1);
    UpdateControl(TRUE);
}

void MPalette::TakeBar(CPoint pt) {
    const CRect b = GetBarRect();
    const int y = std::clamp(pt.y - b.top, 0, b.Height());
    m_saturation = y * 200 / std::max(b.Height(), 1);
    UpdateControl(TRUE);
}

BOOL MPalette::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // The check compares RGB, so a press that moves the hue while saturation is 0 leaves the grey
    // unchanged and sends nothing.
    const COLORREF before = GetSelectColor();
    if (GetFieldRect().PtInRect(pt)) {
        m_drag = Drag::Field;
        TakeField(pt);
    } else if (GetBarRect().PtInRect(pt)) {
        m_drag = Drag::Bar;
        TakeBar(pt);
    } else {
        return 0;
    }
    if (GetSelectColor() != before) {
        SendMessageW(NOTIFY_COLOR, GetSelectColor(), 0);
    }
    return 1;
}

BOOL MPalette::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled || m_drag == Drag::None) {
        return 0;
    }
    if (m_drag == Drag::Field) {
        // Moves in the field change the colour without notifying; moves in the bar notify with 0
        // in place of the colour.
        TakeField(pt);
    } else {
        TakeBar(pt);
        SendMessageW(NOTIFY_COLOR, 0, 0);
    }
    return 1;
}

BOOL MPalette::OnControlLButtonUp(UINT, CPoint) {
    const bool dragged = m_drag != Drag::None;
    m_drag = Drag::None;
    return dragged;
}

void MPalette::RenderField() {
    const CRect f = GetFieldRect();
    const int w = f.Width();
    const int h = f.Height();
    // Same size means same pixels, since the field holds only hue and lightness at full
    // saturation.
    if (m_field.Width() == w && m_field.Height() == h) {
        return;
    }
    m_field = Bitmap(w, h);
    for (int y = 0; y < h; ++y) {
        const double l = (kMinLightness + y * (kMaxLightness - kMinLightness) / double(h)) / 200;
        for (int x = 0; x < w; ++x) {
            const COLORREF c = HSLToRGB(x / double(w), 1.0, l);
            m_field.SetPixel(x, y, ColorrefToArgb(c, 255));
        }
    }
}

void MPalette::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        RenderField();
        c.DrawImage(m_field, 0, 0);
        const CRect f = GetFieldRect();
        const CRect bar = GetBarRect();
        const int bx = bar.left - m_rect.left;
        for (int y = 0; y < bar.Height(); ++y) {
            const COLORREF colour =
                HSLToRGB(m_hue / 360.0, y / double(bar.Height()), m_lightness / 200.0);
            c.FillSolidRect(CRect(bx, y, bx + kBarWidth, y + 1), colour);
        }
        // The saturation mark across the bar.
        const int sy = m_saturation * bar.Height() / 200;
        c.FillRect(CRect(bx - 2, sy - 1, bx + kBarWidth + 2, sy + 1), Color(0xFFFFFFFF));
        // The inverse of TakeField: hue 180 on a 262-wide field puts the marker at x 131.
        const int px = m_hue * f.Width() / 360;
        const int py = (m_lightness - kMinLightness) * f.Height() / (kMaxLightness - kMinLightness);
        if (m_thumb && m_thumb->GetImage()) {
            const Image& img = *m_thumb->GetImage();
            const int fw = img.Width() / 4;
            const int fh = img.Height();
            c.DrawImage(img, CRect(px - fw / 2, py - fh / 2, px - fw / 2 + fw, py - fh / 2 + fh),
                        CRect(0, 0, fw, fh));
        } else {
            c.DrawEllipse(px - 5.0f, py - 5.0f, 10.0f, 10.0f, Color(0xFFFFFFFF), 2.0f);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void MPalette::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Slider;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(m_hue), 0, 360};
}

BOOL MPalette::SetAccessibleValue(double hue) {
    if (!m_enabled || !std::isfinite(hue)) {
        return 0;
    }
    const COLORREF before = GetSelectColor();
    // Unlike a press, which holds the hue at 359, a hue of 360 is accepted here.
    m_hue = static_cast<int>(std::clamp(std::round(hue), 0.0, 360.0));
    UpdateControl(TRUE);
    if (GetSelectColor() != before) {
        SendMessageW(NOTIFY_COLOR, GetSelectColor(), 0);
    }
    return 1;
}

}  // namespace Quorl
