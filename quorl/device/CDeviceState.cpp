/*
 * Draws the title-bar connection plate: its skin stretched over the rect with the title centred on
 * top. The width follows the title. The drawing is cached in a memory bitmap, which is copied to
 * the target on each paint.
 */
#include "quorl/device/CDeviceState.h"

#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

CDeviceState::CDeviceState(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, TRUE) {
    m_fontSize = 14;
    m_hAlign = 1;
}

void CDeviceState::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!m_title.IsEmpty()) {
        const int width = target.MeasureText(m_title, GetGDIFont(), DT_SINGLELINE, 200).cx;
        // A 70-pixel title wants 100, leaving 15 on each side.
        const int wanted = width + 2 * kPadding;
        if (m_rect.Width() != wanted) {
            // Resize and let the next paint draw the text over the new area.
            SetRect(CRect(m_rect.left, m_rect.top, m_rect.left + wanted, m_rect.bottom));
            return;
        }
    }
    // The bitmap is rebuilt only when GetUpdate returns false; otherwise the cached one is copied
    // out unchanged.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            // Copying what lies underneath first lets transparent parts of the skin show the
            // background.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        if (m_image && m_image->GetImage()) {
            c.DrawImage(*m_image->GetImage(), CRect(0, 0, m_rect.Width(), m_rect.Height()),
                        CRect(0, 0, m_frameWidth, m_frameHeight));
        }
        if (!m_title.IsEmpty()) {
            c.DrawText(m_title, CRect(0, 0, m_rect.Width(), m_rect.Height()), GetGDIFont(),
                       m_textColor, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void CDeviceState::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Label;
    info.name = m_title.GetString();
}

}  // namespace Quorl
