/*
 * Draws a label by copying the pixels beneath its rect into a cached bitmap, writing the title
 * onto that copy, and copying the result back to the target. The cache is rebuilt only while
 * GetUpdate() is false; otherwise the last image is reused. Single-line text follows the two
 * alignments. Multi-line text is measured first and then drawn as a block centred both ways.
 */
#include "quorl/controls/text/MText.h"

#include "quorl/render/Canvas.h"

namespace Quorl {

MText::MText(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible)
    : MControlFont(parent, id, rect, title, visible, FALSE, TRUE) {}

void MText::EnableMultiLine(BOOL multiLine) {
    // Folds any nonzero value to 1 so it compares equal to the stored flag. Passing 2 after TRUE
    // therefore triggers no redraw.
    multiLine = multiLine ? 1 : 0;
    if (multiLine != m_multiLine) {
        m_multiLine = multiLine;
        UpdateControl(TRUE);
    }
}

void MText::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            // Copying the background first lets the text's anti-aliased edges blend with whatever
            // controls lie underneath.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const CRect all = m_memBitmap.Bounds();
        // The text colour without its alpha, as the platform text path draws it.
        const Color colour(0xFF000000 | (m_textColor.GetValue() & 0xFFFFFF));
        if (!m_multiLine) {
            c.DrawText(m_title, all, GetGDIFont(), colour,
                       m_vAlign | m_hAlign | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        } else {
            const int height =
                c.MeasureText(m_title, GetGDIFont(),
                              m_vAlign | m_hAlign | DT_WORDBREAK | DT_EDITCONTROL, all.Width())
                    .cy;
            // Centres the measured block vertically. For example, a 200-pixel area with 64 pixels
            // of text gives top = 68. Text taller than the area gives a negative top.
            const int top = (all.Height() - height) / 2;
            // In multi-line mode the stored alignments are not used; the block is always centred.
            c.DrawText(m_title, CRect(0, top, all.Width(), top + height), GetGDIFont(), colour,
                       DT_EDITCONTROL | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void MText::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Label;
    info.name = m_title.GetString();
}

}  // namespace Quorl
