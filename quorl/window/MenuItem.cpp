/*
 * Draws and drives one menu line. The mouse handlers move it between Normal, Hover and Pressed
 * through SetState, which repaints only on a real change. A release inside after a press calls
 * Choose, which flips a checkable item's check and sends NOTIFY_CLICKED. DrawControl caches the
 * line in m_memBitmap, rebuilding it over a copy of what lies beneath when GetUpdate() returns
 * false, and always copies the cache to the target. Separators and disabled items ignore the
 * mouse.
 */
#include "quorl/window/MenuItem.h"

#include <algorithm>

#include "quorl/core/ControlHost.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Image.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

MenuItem::MenuItem(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                   BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, TRUE) {
    m_hAlign = 1;
    m_vAlign = 4;
    // Three frames in the item image, one per state up to Pressed; Disabled (3) is drawn with
    // frame 2 through the min in DrawControl.
    m_stateCount = 3;
    m_state = enabled ? Normal : Disabled;
}

void MenuItem::SetState(int state) {
    if (state != m_state) {
        m_state = state;
        UpdateControl(TRUE);
    }
}

void MenuItem::SetCheck(BOOL check) {
    if (check != m_check) {
        m_check = check;
        UpdateControl(TRUE);
    }
}

void MenuItem::SetHoverImage(ImgResInfo* image, int frameWidth) {
    if (image != m_hoverImage || frameWidth != m_itemFrameWidth) {
        m_hoverImage = image;
        // A negative frame width is stored as 0, so the nine-grid margins never go below zero.
        m_itemFrameWidth = std::max(frameWidth, 0);
        UpdateControl(TRUE);
    }
}

void MenuItem::SetBkImage(ImgResInfo* image) {
    if (image != m_bkImage) {
        m_bkImage = image;
        UpdateControl(TRUE);
    }
}

void MenuItem::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Set directly, without SetState's repaint.
    m_state = enabled ? Normal : Disabled;
}

void MenuItem::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        // The area under the item is copied first, so a partly transparent background image or
        // hover fill blends with what is drawn there.
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const CRect all = m_memBitmap.Bounds();
        if (m_bkImage && m_bkImage->GetImage()) {
            c.DrawImage(m_bkImage->GetImage()->GetBitmap(), all);
        } else if (m_separator) {
            c.FillRect(all, Color(0xFFE6E6E6));
        }
        if (!m_separator) {
            // Pressed lights only plain items; a pressed checkable item shows no highlight.
            const bool lit = m_state == Hover || (m_state == Pressed && !m_checkable);
            if (lit && m_hoverImage && m_hoverImage->GetImage()) {
                const Bitmap& hover = m_hoverImage->GetImage()->GetBitmap();
                c.DrawImageNine(hover, all, hover.Bounds(), m_itemFrameWidth, 0, m_itemFrameWidth,
                                0);
            } else if (lit) {
                c.FillRect(all, Color(m_hoverColor));
            }
            CRect text = all;
            text.left += m_textIndent;
            if (m_image && m_image->GetImage()) {
                const int frame = std::min(m_state, m_stateCount - 1);
                // Frames sit side by side: with a frame width of 16, frame 1 takes x 16 to 32.
                const CRect src(frame * m_frameWidth, 0, (frame + 1) * m_frameWidth, m_frameHeight);
                // Centred vertically: a 24 high line and a 16 high frame give a top of 4.
                const int top = (all.Height() - m_frameHeight) / 2;
                c.DrawImage(*m_image->GetImage(),
                            CRect(text.left, top, text.left + m_frameWidth, top + m_frameHeight),
                            src);
                // The title starts one more indent past the icon.
                text.left += m_frameWidth + m_textIndent;
            }
            const Color colour(m_state == Disabled ? 0xFF808080 : 0xFF050505);
            c.DrawText(m_title, text, GetGDIFont(), colour,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

BOOL MenuItem::OnControlMouseMove(UINT, CPoint pt) {
    if (m_separator || !m_enabled) {
        return 0;
    }
    const bool inside = m_rect.PtInRect(pt);
    // While pressed and still inside, the state stays Pressed; leaving drops it to Normal even in
    // the middle of a press.
    if (m_state != Pressed || !inside) {
        const bool entered = inside && m_state != Hover;
        SetState(inside ? Hover : Normal);
        // The item under the pointer becomes the menu's focus, as the keys' current item
        // does, so that assistive technology announces it once on entering.
        if (entered && GetHost()) {
            GetHost()->SetFocusControl(this);
        }
    }
    // Nonzero tells the caller the pointer is over this item.
    return inside;
}

BOOL MenuItem::OnControlLButtonDown(UINT, CPoint pt) {
    if (m_separator || !m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    SetState(Pressed);
    return 1;
}

BOOL MenuItem::OnControlLButtonUp(UINT, CPoint pt) {
    if (m_separator || !m_enabled) {
        return 0;
    }
    const bool inside = m_rect.PtInRect(pt);
    // A press that was dragged off had already dropped to Normal, so a later release inside is not
    // a click.
    const bool wasPressed = m_state == Pressed;
    SetState(inside ? Hover : Normal);
    if (inside && wasPressed) {
        Choose();
        return 1;
    }
    return 0;
}

bool MenuItem::IsChoosable() const {
    return !m_separator && m_enabled && m_visible && !m_rect.IsRectEmpty();
}

void MenuItem::SetHot(bool hot) {
    // Items that cannot be chosen keep their state, so a disabled item stays drawn disabled.
    if (IsChoosable()) {
        SetState(hot ? Hover : Normal);
    }
}

void MenuItem::Choose() {
    if (m_checkable) {
        // The check flips before the notification, so a listener reads the new value.
        m_check = !m_check;
    }
    SendMessageW(NOTIFY_CLICKED, 0, 0);
}

void MenuItem::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::MenuItem;
    info.name = m_title.GetString();
    info.action = L"click";
    if (m_checkable) {
        info.states |= kAccessibleCheckable | (m_check ? kAccessibleChecked : 0u);
    }
    if (GetState() == Hover || GetState() == Pressed) {
        info.states |= kAccessibleSelected;  // the current item, by keys or the pointer
    }
}

}  // namespace Quorl
