/*
 * Base for the skinned buttons. DrawControl paints every state once into a strip of cells laid
 * side by side, then copies only the cell for m_state. Subclass handlers move m_state through
 * SetState, and keys reach those same handlers through ClickByKey. The skin helpers cut a frame
 * out of the image strip with a clamped index.
 */
#include "quorl/controls/button/StateButton.h"

#include <algorithm>

#include "quorl/paint/PaintManager.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

StateButton::StateButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                         BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, TRUE) {
    // 1 and 4 are the horizontal and vertical DrawText centring flags that the subclasses put into
    // their text format.
    m_hAlign = 1;
    m_vAlign = 4;
    m_tabStop = 1;
}

bool StateButton::IsPressKey(UINT key, UINT modifier) {
    return modifier == 0 &&
           (key == static_cast<UINT>(VK_SPACE) || key == static_cast<UINT>(VK_RETURN));
}

// This goes through the virtual mouse handlers, so each subclass's own click rules (toggling,
// grouping, a busy status) apply to keys too.
void StateButton::ClickByKey() {
    const CPoint centre = m_rect.CenterPoint();
    OnControlLButtonDown(0, centre);
    OnControlLButtonUp(0, centre);
    // The pointer is elsewhere: no hover look after the release.
    OnControlMouseMove(0, CPoint(-1, -1));
}

BOOL StateButton::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    if (m_focused && m_enabled && m_visible && IsPressKey(key, modifier)) {
        ClickByKey();
        return 1;
    }
    return MControlFont::OnControlKeyDown(key, repeat, modifier);
}

void StateButton::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    const int frames = std::max(FrameCount(), 1);
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!GetUpdate()) {
        // For example, an 80x24 button with 4 frames gets a 320x24 strip, and state 2 is later
        // copied from x 160 to 240.
        UpdateMemDC(target, w * frames, h);
        Bitmap* below = target.GetBitmap();
        Canvas c(m_memBitmap);
        for (int i = 0; i < frames; ++i) {
            if (below) {
                // Each cell starts from the pixels under the control, so the transparent parts of
                // a frame blend with the real background.
                m_memBitmap.CopyFrom(*below, m_rect, i * w, 0);
            }
            c.Save();
            // Clip and translate let DrawFrame draw at the origin without spilling into a
            // neighbouring cell; Restore keeps them from carrying over to the next cell.
            c.IntersectClip(CRect(i * w, 0, (i + 1) * w, h));
            c.Translate(i * w, 0);
            DrawFrame(c, i, CRect(0, 0, w, h));
            c.Restore();
        }
    }
    // An out-of-range state, such as 5 with 4 frames, shows the last cell.
    const int shown = std::clamp(m_state, 0, frames - 1);
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
}

BOOL StateButton::OnControlSetCursor(UINT, CPoint pt) {
    if (!m_manager) {
        return 0;
    }
    if (m_enabled && Inside(pt)) {
        m_manager->SetCursorByName(CURSOR_HAND);
        m_handShown = true;
        return 1;
    }
    // Only the button that showed the hand gives the arrow back, so that leaving one button
    // for another does not undo the other's hand.
    if (m_handShown) {
        m_manager->SetCursorByName(CURSOR_ARROW);
        m_handShown = false;
    }
    return 0;
}

void StateButton::SetTextColor(Color colour) {
    // The same colour causes no redraw; otherwise TRUE redraws the cached frames, which hold the
    // text.
    if (colour.GetValue() == m_textColor.GetValue()) {
        return;
    }
    MControlFont::SetTextColor(colour);
    UpdateControl(TRUE);
}

void StateButton::SetState(int state) {
    if (state != m_state) {
        m_state = state;
        UpdateControl(FALSE);
    }
}

bool StateButton::HasSkin() const {
    return m_image && m_image->GetImage() && m_frameWidth > 0 && m_frameHeight > 0;
}

CRect StateButton::SkinFrame(int frame) const {
    // For example, frame 3 with m_stateCount 2 picks index 1, the source columns m_frameWidth to
    // 2*m_frameWidth. A count of 0 still picks index 0.
    const int i = std::clamp(frame, 0, std::max(m_stateCount, 1) - 1);
    return CRect(i * m_frameWidth, 0, (i + 1) * m_frameWidth, m_frameHeight);
}

void StateButton::DrawSkinNine(Canvas& c, int frame, const CRect& box, int corner) const {
    if (HasSkin()) {
        c.DrawImageNine(m_image->GetImage()->GetBitmap(), box, SkinFrame(frame),
                        std::max(corner, 0));
    }
}

void StateButton::DrawSkinAt(Canvas& c, int frame, int x, int y) const {
    if (HasSkin()) {
        c.DrawImage(m_image->GetImage()->GetBitmap(),
                    CRect(x, y, x + m_frameWidth, y + m_frameHeight), SkinFrame(frame));
    }
}

void StateButton::DescribeButton(AccessibleInfo& info, AccessibleRole role, bool checkable) const {
    info.role = role;
    info.name = m_title.GetString();
    info.action = L"click";
    if (checkable) {
        info.states |= kAccessibleCheckable | (m_checked ? kAccessibleChecked : 0u);
    }
}

}  // namespace Quorl
