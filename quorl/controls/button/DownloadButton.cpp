/*
 * Paints the skin, then the progress fill, then the icon and the title, so the fill lies under the
 * icon and the text.
 */
#include "quorl/controls/button/DownloadButton.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace Quorl {

DownloadButton::DownloadButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                               BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void DownloadButton::SetDownloadProcess(int percent) {
    const int p = std::clamp(percent, 0, 100);
    // Repaints only when the clamped value changes: 150 is stored as 100.
    if (p != m_percent) {
        m_percent = p;
        UpdateControl(TRUE);
    }
}

void DownloadButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    DrawSkinNine(c, frame, box, m_frameCorner);
    if (m_percent > 0) {
        CRect done = box;
        done.DeflateRect(2, 2);
        // The fill starts 2 pixels inside the box and its width is proportional, rounded down: an
        // inner width of 96 at 50% gives 48.
        done.right = done.left + done.Width() * m_percent / 100;
        // Keeps the selection colour's RGB and forces its alpha to 0xC0.
        c.FillRect(done, Color((Manager::GetSelectColor().GetValue() & 0x00FFFFFF) | 0xC0000000));
    }
    if (m_icon) {
        DrawIconFrame(c, frame, m_iconRect.left, (box.Height() - m_iconHeight) / 2);
    }
    // An empty text rectangle means the whole box.
    const CRect text = m_textRect.IsRectEmpty() ? box : m_textRect;
    DrawTitle(c, text, TitleColor(frame), m_vAlign);
}

}  // namespace Quorl
