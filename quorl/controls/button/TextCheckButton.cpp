#include "quorl/controls/button/TextCheckButton.h"

#include "quorl/render/Canvas.h"

namespace Quorl {

TextCheckButton::TextCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                                 BOOL visible, BOOL enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

void TextCheckButton::InitControl(PaintManager* manager) {
    // No box image: skip the check box's default.
    StateButton::InitControl(manager);
}

void TextCheckButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    const Font& font = GetGDIFont();
    const UINT format = m_hAlign | m_vAlign | DT_SINGLELINE | DT_WORD_ELLIPSIS;
    c.DrawText(m_title, box, font, TitleColor(frame), format);
    if (frame % kCheckedOffset == 1 && !m_title.IsEmpty()) {
        // Under the pointer: a line under the text as wide as it is drawn.
        const CSize size = c.MeasureText(m_title, font);
        const int width = size.cx < box.Width() ? size.cx : box.Width();
        const int left = m_hAlign == 1   ? (box.Width() - width) / 2
                         : m_hAlign == 2 ? box.Width() - width
                                         : 0;
        const int y = (box.Height() + size.cy) / 2;
        c.FillRect(CRect(left, y - 1, left + width, y), TitleColor(frame));
    }
}

}  // namespace Quorl
