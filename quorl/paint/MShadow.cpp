/*
 * Draws the soft shadow of a parent window into a layered pop-up that sits just behind the parent,
 * and keeps it in step with the parent. Create makes the pop-up once showing is on. The parent's
 * manager then forwards its window messages to OnParentMessage, which shows, hides, re-stacks or
 * redraws the pop-up. Update either builds a premultiplied bitmap from the parent's size through
 * MakeShadow and KernelValue, or stretches the set image as a nine-part frame, and pushes the
 * result at its screen position. The setters here store a value and call Update, which does
 * nothing until the pop-up exists.
 */
#include "quorl/paint/MShadow.h"

#include <algorithm>
#include <cmath>

#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/MRender.h"
#include "quorl/render/Manager.h"

namespace Quorl {

MShadow::~MShadow() {
    if (m_hwnd) {
        // m_hwnd is cleared before the destroy call, so any message the destruction sends back
        // through HandleMessage finds no window to act on.
        HWND hwnd = m_hwnd;
        m_hwnd = nullptr;
        Platform::Current().DestroyWindow(hwnd);
    }
}

// Full darkness is used up to solid, and then falls off linearly over sharpness + 1 pixels. With
// size 10, sharpness 4 and darkness 150: solid is 6 and radius is 10. Then d 3 gives 150, d 8
// gives 150 * (1 - 2/5) = 90, d 10 gives 30, and d 11 gives 0.
int MShadow::KernelValue(int size, int sharpness, int darkness, double d) {
    const int solid = size - sharpness;
    const int radius = std::max(size, sharpness);
    if (d < solid) {
        return darkness;
    }
    if (d <= radius) {
        const double v = darkness * (1.0 - (d - solid) / (sharpness + 1.0));
        // The clamp matters when solid is negative, for example when sharpness exceeds size. With
        // size 0 and sharpness 5, d 0 gives 150 * (1 - 5/6) = 25, while d 5 computes below zero
        // and is clamped to 0.
        return std::clamp(static_cast<int>(std::lround(v)), 0, darkness);
    }
    return 0;
}

Bitmap MShadow::MakeShadow(int w, int h, int size, int sharpness, int darkness, COLORREF colour,
                           int xOffset, int yOffset, POINT& origin) {
    // The parent's outline is its rectangle; eroded by (size - sharpness), then dilated with
    // the kernel, which for a convex outline is the kernel of the distance to it.
    const int erode = size - sharpness;
    // For a parent of 100 x 80 with size 10 and sharpness 4: core is (6, 6, 94, 74), margin is 11,
    // and box is (-5, -5, 105, 85), a 110 x 90 bitmap. With offsets 5, 5 the origin is (0, 0).
    const int radius = std::max(size, sharpness);
    const CRect core(erode, erode, w - erode, h - erode);  // parent coordinates
    const int margin = radius + 1;
    const CRect box(core.left - margin, core.top - margin, core.right + margin,
                    core.bottom + margin);
    origin = {box.left + xOffset, box.top + yOffset};
    // The bitmap is at least 1 x 1 even when the box collapses. An empty core returns it unfilled,
    // before any pixel is written.
    Bitmap shadow(std::max(box.Width(), 1), std::max(box.Height(), 1));
    if (!shadow.IsValid() || core.IsRectEmpty()) {
        return shadow;
    }
    std::uint32_t* bits = shadow.Bits();
    const int stride = shadow.Stride() / 4;
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (int y = 0; y < shadow.Height(); ++y) {
        for (int x = 0; x < shadow.Width(); ++x) {
            const int px = box.left + x, py = box.top + y;  // parent coordinates, unshifted
            // dx and dy are the distances from the pixel to the nearest column and row of the
            // core. core.right - 1 and core.bottom - 1 are the last pixels inside it, so every
            // pixel within the core measures 0.
            const int dx = std::max({core.left - px, 0, px - (core.right - 1)});
            const int dy = std::max({core.top - py, 0, py - (core.bottom - 1)});
            int a = KernelValue(size, sharpness, darkness, std::sqrt(double(dx * dx + dy * dy)));
            // Never under the parent itself: where the shifted pixel lies inside it.
            const int sx = px + xOffset, sy = py + yOffset;
            // sx and sy are where this pixel lands relative to the parent once the origin's offset
            // is applied.
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                a = 0;
            }
            // The colour channels are premultiplied by the alpha, as a layered window expects. For
            // example, red 200 at alpha 90 is stored as 70.
            bits[y * stride + x] = (std::uint32_t(a) << 24) | (std::uint32_t(r * a / 255) << 16) |
                                   (std::uint32_t(g * a / 255) << 8) | std::uint32_t(b * a / 255);
        }
    }
    shadow.MarkDirty();
    return shadow;
}

void MShadow::Create(PaintManager* parent) {
    m_parent = parent;
    // m_parent is stored even on an early return. Because of the m_hwnd check, a second call never
    // makes a second pop-up.
    if (!m_show || !parent || !parent->GetPaintWnd() || m_hwnd) {
        return;
    }
    WindowDesc desc;
    desc.kind = WindowKind::Popup;
    desc.owner = parent->GetPaintWnd();
    // This is a 1 x 1 placeholder; UpdateLayeredWindow gives the pop-up its real size and place.
    desc.rect = CRect(0, 0, 1, 1);
    desc.layered = true;
    m_hwnd = Platform::Current().CreateWindow(desc, this);
    if (Platform::Current().IsWindowVisible(parent->GetPaintWnd())) {
        Platform::Current().ShowWindow(m_hwnd, SW_SHOWNA);
        Update();
    }
    Platform::Current().PlaceBelow(m_hwnd, parent->GetPaintWnd());
}

void MShadow::Update() {
    if (!m_hwnd || !m_parent || m_disable) {
        return;
    }
    Platform& p = Platform::Current();
    CRect parent;
    if (!p.GetWindowRect(m_parent->GetPaintWnd(), parent)) {
        return;
    }
    // Image mode needs a loaded image. Without one, the blurred shadow is drawn even when the mode
    // flag is set.
    if (m_imageMode && m_image) {
        const CRect area = ImageShadowRect(parent);
        Bitmap shadow(area.Width(), area.Height());
        {
            Canvas canvas(shadow);
            // The default corner of -1 on each side is clamped to 0 here and in ImageShadowRect.
            // So an image set without corners is stretched exactly over the parent rect.
            canvas.DrawImageNine(m_image->GetBitmap(), shadow.Bounds(),
                                 m_image->GetBitmap().Bounds(), std::max<int>(m_corner.left, 0),
                                 std::max<int>(m_corner.top, 0), std::max<int>(m_corner.right, 0),
                                 std::max<int>(m_corner.bottom, 0));
        }
        POINT at{area.left, area.top};
        p.UpdateLayeredWindow(m_hwnd, shadow, &at);
        return;
    }
    POINT origin{};
    Bitmap shadow = MakeShadow(parent.Width(), parent.Height(), m_size, m_sharpness, m_darkness,
                               m_colour, m_xOffset, m_yOffset, origin);
    // MakeShadow's origin is relative to the parent's top-left, so it is moved into screen
    // coordinates here.
    POINT at{parent.left + origin.x, parent.top + origin.y};
    p.UpdateLayeredWindow(m_hwnd, shadow, &at);
}

void MShadow::OnParentMessage(UINT msg, WPARAM wParam, LPARAM) {
    if (!m_hwnd || m_disable) {
        return;
    }
    Platform& p = Platform::Current();
    switch (msg) {
        case WM_MOVE:
        case WM_WINDOWPOSCHANGED:
        case WM_EXITSIZEMOVE:
            Update();
            break;
        case WM_SIZE:
            // A minimised or maximised parent has no visible outline to shadow. Any other size
            // change reshows the pop-up only while the parent itself is visible.
            if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
                p.ShowWindow(m_hwnd, SW_HIDE);
            } else if (p.IsWindowVisible(m_parent->GetPaintWnd())) {
                p.ShowWindow(m_hwnd, SW_SHOWNA);
                Update();
            }
            break;
        case WM_SHOWWINDOW:
            if (wParam) {
                p.ShowWindow(m_hwnd, SW_SHOWNA);
                Update();
            } else {
                p.ShowWindow(m_hwnd, SW_HIDE);
            }
            break;
        case WM_NCACTIVATE:
        case WM_ACTIVATEAPP:
            // Activation can reorder the windows, so the pop-up is put back directly under its
            // parent.
            p.PlaceBelow(m_hwnd, m_parent->GetPaintWnd());
            break;
        case WM_DESTROY: {
            HWND hwnd = m_hwnd;
            m_hwnd = nullptr;
            p.DestroyWindow(hwnd);
            break;
        }
        default:
            break;
    }
}

void MShadow::DisableShadow(BOOL disable) {
    // While disabled, Update returns at once, so the pop-up is only hidden. Enabling it again
    // shows it and redraws it at the parent's current rect.
    m_disable = disable;
    if (m_hwnd) {
        Platform::Current().ShowWindow(m_hwnd, disable ? SW_HIDE : SW_SHOWNA);
        Update();
    }
}

BOOL MShadow::SetSize(int size) {
    // The size may be negative down to -kLimit. A negative size makes erode negative, which grows
    // the core beyond the parent's rect.
    if (size < -kLimit || size > kLimit) {
        return 0;
    }
    m_size = size;
    Update();
    return 1;
}

BOOL MShadow::SetSharpness(UINT sharpness) {
    // As a UINT, a negative sharpness passed by a caller arrives as a huge value and is rejected
    // here.
    if (sharpness > kLimit) {
        return 0;
    }
    m_sharpness = static_cast<int>(sharpness);
    Update();
    return 1;
}

BOOL MShadow::SetDarkness(UINT darkness) {
    if (darkness > 255) {
        return 0;
    }
    m_darkness = static_cast<int>(darkness);
    Update();
    return 1;
}

BOOL MShadow::SetPosition(int x, int y) {
    if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit) {
        return 0;
    }
    m_xOffset = x;
    m_yOffset = y;
    Update();
    return 1;
}

BOOL MShadow::SetColor(DWORD colour) {
    // Only the low three bytes, the red, green and blue of a COLORREF, are kept.
    m_colour = colour & 0xFFFFFF;
    Update();
    return 1;
}

CRect MShadow::ImageShadowRect(const CRect& parent) const {
    CRect area = parent;
    area.InflateRect(std::max<int>(m_corner.left, 0), std::max<int>(m_corner.top, 0),
                     std::max<int>(m_corner.right, 0), std::max<int>(m_corner.bottom, 0));
    return area;
}

BOOL MShadow::TakeImage(std::unique_ptr<Image> image, const CString& path, UINT resourceId) {
    if (!image) {
        return 0;
    }
    // A null image returns 0 before anything is touched, so the previous image and mode stay as
    // they were.
    m_image = std::move(image);
    m_imagePath = path;
    m_imageResource = resourceId;
    m_imageMode = 1;
    Update();
    return 1;
}

BOOL MShadow::SetImage(const wchar_t* file) {
    if (!file || !*file) {
        return 0;
    }
    return TakeImage(MRender::LoadImageFromFile(Manager::GetSkinPath(file)), file, 0);
}

BOOL MShadow::SetImage(UINT resourceId) {
    return TakeImage(MRender::LoadImageFromIDResource(resourceId, L"PNG", Manager::GetInstance()),
                     CString(), resourceId);
}

BOOL MShadow::SetShadowCorner(const RECT& corner) {
    if (corner.left < 0 || corner.top < 0 || corner.right < 0 || corner.bottom < 0) {
        return 0;
    }
    m_corner = CRect(corner.left, corner.top, corner.right, corner.bottom);
    Update();
    return 1;
}

void MShadow::CopyShadow(const MShadow* other) {
    if (!other || other == this) {
        return;
    }
    m_darkness = other->m_darkness;
    m_sharpness = other->m_sharpness;
    m_size = other->m_size;
    m_xOffset = other->m_xOffset;
    m_yOffset = other->m_yOffset;
    m_colour = other->m_colour;
    m_corner = other->m_corner;
    m_imagePath = other->m_imagePath;
    m_imageResource = other->m_imageResource;
    // The other shadow's image is copied as a new image rather than shared. Image mode carries
    // over only when that copy exists. The show and disable flags, the window and the parent are
    // not copied.
    m_image = other->m_image ? Image::FromBitmap(other->m_image->GetBitmap()) : nullptr;
    m_imageMode = other->m_imageMode && m_image;
    Update();
}

LRESULT MShadow::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This covers a pop-up destroyed by the platform rather than by this class, so that m_hwnd
    // never names a dead window.
    if (msg == WM_NCDESTROY && hwnd == m_hwnd) {
        m_hwnd = nullptr;
    }
    return Platform::Current().DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace Quorl
