/*
 * The base push button with four states: Normal, Hover, Pressed and Disabled. The mouse handlers
 * drive the state; a press notifies NOTIFY_LBUTTONDOWN, and a release inside after that press
 * notifies NOTIFY_CLICKED. OnHoverChanged lets subclasses react to hover changes. The icon, corner
 * and text-rectangle setters repaint, and DrawFrame with its helpers paints the skin, the icon
 * frame and the title.
 */
#include "quorl/controls/button/MButton.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace Quorl {

MButton::MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled)
    : StateButton(parent, id, rect, title, visible, enabled) {
    m_state = RestState();
}

BOOL MButton::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool inside = Inside(pt);
    // While held the state stays Pressed, even when the pointer is dragged outside.
    if (!m_pressed) {
        const int before = m_state;
        SetState(inside ? Hover : Normal);
        // The hook fires only on a real change, so repeated moves inside do not call it again.
        if (before != m_state) {
            OnHoverChanged();
        }
    }
    return inside;
}

BOOL MButton::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !Inside(pt)) {
        return 0;
    }
    m_pressed = 1;
    SetState(Pressed);
    SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
    return 1;
}

BOOL MButton::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // A click needs both the held flag and the Pressed state, so an enable change during the
    // press, which clears m_pressed, cancels it.
    const bool click = m_state == Pressed && m_pressed;
    m_pressed = 0;
    if (!Inside(pt)) {
        // A release outside always calls the hook, even when the state was already Normal.
        SetState(Normal);
        OnHoverChanged();
        return 0;
    }
    // A release inside goes to Hover without calling OnHoverChanged.
    SetState(Hover);
    if (click) {
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
    return 1;
}

void MButton::SetControlEnabled(BOOL enabled) {
    StateButton::SetControlEnabled(enabled);
    m_pressed = 0;
    // Drops any held press and resets to the rest state.
    m_state = RestState();
}

BOOL MButton::SetIconImage(const wchar_t* file, int frames) {
    if (!file || !*file || frames < 1) {
        return 0;
    }
    std::unique_ptr<Image> icon = Image::FromFile(Manager::GetSkinPath(file));
    // An image narrower than its frame count would give zero-width frames. A width of 64 with 4
    // frames gives 16-pixel frames.
    if (!icon || icon->Width() < frames || icon->Height() < 1) {
        return 0;
    }
    m_iconWidth = icon->Width() / frames;
    m_iconHeight = icon->Height();
    m_iconFrames = frames;
    // The old icon is replaced only on success, so a failed load keeps it.
    m_icon = std::move(icon);
    UpdateControl(TRUE);
    return 1;
}

void MButton::SetFrameSize(int corner) {
    // A negative corner becomes 0, and the button repaints only on a change.
    const int c = std::max(corner, 0);
    if (c != m_frameCorner) {
        m_frameCorner = c;
        UpdateControl(TRUE);
    }
}

void MButton::SetTextRect(CRect textRect, CRect iconRect) {
    m_textRect = textRect;
    m_iconRect = iconRect;
    UpdateControl(TRUE);
}

Color MButton::TitleColor(int frame) const {
    // Disabled is always grey, whatever m_textColor is. Subclasses override this.
    return frame == Disabled ? Color(0xFF808080) : m_textColor;
}

void MButton::DrawTitle(Canvas& c, const CRect& box, Color colour, UINT vAlign) {
    // A single centred line, cut with an ellipsis when too wide; vAlign is a DT_ vertical flag.
    c.DrawText(m_title, box, GetGDIFont(), colour,
               DT_CENTER | vAlign | DT_SINGLELINE | DT_WORD_ELLIPSIS);
}

void MButton::DrawIconFrame(Canvas& c, int frame, int x, int y) const {
    if (!m_icon) {
        return;
    }
    // A single-frame icon always draws frame 0. Otherwise the frame is clamped: with 3 frames,
    // frame 3 draws frame 2.
    const int i = m_iconFrames > 1 ? std::clamp(frame, 0, m_iconFrames - 1) : 0;
    c.DrawImage(m_icon->GetBitmap(), CRect(x, y, x + m_iconWidth, y + m_iconHeight),
                CRect(i * m_iconWidth, 0, (i + 1) * m_iconWidth, m_iconHeight));
}

void MButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    DrawSkinNine(c, frame, box, m_frameCorner);
    // The title is always vertically centred here, whatever m_vAlign says.
    DrawTitle(c, box, TitleColor(frame), DT_VCENTER);
}

void MButton::DescribeAccessible(AccessibleInfo& info) {
    DescribeButton(info, AccessibleRole::PushButton, false);
}

}  // namespace Quorl
