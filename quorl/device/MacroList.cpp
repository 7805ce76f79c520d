/*
 * Shows a list of names, 36-pixel rows by default, with a skin button at each row's right and an
 * in-place editor opened by a double click. Row height is kept as a base height times a scale, and
 * either setter recomputes it from both. A press ends an edit on another row and selects; the
 * release sends 9 over the row's button and NOTIFY_CLICKED elsewhere; a right release sends the
 * row index, and a key OpensRowMenu accepts sends 9. Drawing covers only the rows in view.
 */
#include "quorl/device/MacroList.h"

#include <algorithm>

#include "quorl/controls/list/CEditWindow.h"
#include "quorl/controls/list/ListKeys.h"
#include "quorl/platform/NativeEdit.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr ARGB kText = 0xFFB8D3EF;
// The button sits 15 pixels in from the row's right; text starts 15 in and stops 50 before the
// right, clear of it.
constexpr int kMoreRight = 15;
constexpr int kTextLeft = 15;
constexpr int kTextRight = 50;
}  // namespace

MacroList::MacroList(MObject* parent, UINT id, CRect rect, BOOL visible)
    : TextListBox(parent, id, rect, visible) {
    m_itemHeight = 36;
    m_stateCount = 3;
    // The editor lies over the name's text, clear of the "more" button.
    m_editInsetLeft = kTextLeft;
    m_editInsetRight = kTextRight;
}

void MacroList::OnEditOpened(int row) {
    // Taking the focus may have selected the whole name; typing goes after it instead.
    if (NativeEdit* edit = m_editor ? m_editor->GetNativeEdit() : nullptr) {
        edit->SetSelection(static_cast<int>(GetItemText(row).GetLength()), -1);
    }
}

void MacroList::SetItemHeight(int height) {
    if (height >= 1) {
        m_baseItemHeight = height;
        ApplyRowHeight();
    }
}

void MacroList::SetScaleValue(float scale) {
    // Non-positive scales fall back to 1.0. The height is truncated, so a base of 36 at scale 1.1
    // gives 39, and it never drops below 1.
    m_scale = scale > 0 ? scale : 1.0f;
    ApplyRowHeight();
}

void MacroList::ApplyRowHeight() {
    TextListBox::SetItemHeight(std::max(1, static_cast<int>(m_baseItemHeight * m_scale)));
}

CRect MacroList::GetMoreRect(int row) {
    const CRect r = GetItemRect(row);
    if (r.IsRectEmpty() || m_frameWidth <= 0) {
        return CRect();
    }
    // A row whose right is 400 with a 20-wide frame puts the button at x 365 to 385, vertically
    // centred.
    const int x = r.right - m_frameWidth - kMoreRight;
    const int y = r.top + (r.Height() - m_frameHeight) / 2;
    return CRect(x, y, x + m_frameWidth, y + m_frameHeight);
}

BOOL MacroList::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int row = RowAt(pt);
    // Pressing any other row, or outside every row (-1), ends the open edit with CloseEdit(true)
    // before the selection moves.
    if (m_editRow >= 0 && m_editRow != row) {
        CloseEdit(true);
    }
    if (row >= 0) {
        m_hover = row;
        SetCurSel(row);
    }
    return 1;
}

BOOL MacroList::OnControlLButtonUp(UINT, CPoint pt) {
    const int row = RowAt(pt);
    if (!m_enabled || row < 0) {
        return 0;
    }
    SetCurSel(row);
    SendMessageW(GetMoreRect(row).PtInRect(pt) ? 9u : NOTIFY_CLICKED, 0, 0);
    return 1;
}

BOOL MacroList::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    // The key is taken even with no valid current row, in which case nothing is sent.
    if (m_focused && m_enabled && m_editRow < 0 && OpensRowMenu(key, modifier)) {
        if (ValidRow(m_current)) {
            SendMessageW(9, 0, 0);
        }
        return 1;
    }
    return TextListBox::OnControlKeyDown(key, repeat, modifier);
}

BOOL MacroList::OnControlLButtonDblClk(UINT, CPoint pt) {
    const int row = RowAt(pt);
    if (!m_enabled || row < 0) {
        return 0;
    }
    SetCurSel(row);
    ShowEdit(row);
    return 1;
}

BOOL MacroList::OnControlRButtonUp(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int row = RowAt(pt);
    SetCurSel(row);
    // Below the last row the index is -1, which arrives as 4294967295.
    SendMessageW(NOTIFY_RBUTTONUP, static_cast<UINT>(row), 0);
    return 1;
}

void MacroList::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, w, h);
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const Font& font = GetGDIFont();
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        const Image* more = m_image ? m_image->GetImage() : nullptr;
        const int offset = GetScrollOffset().y;
        std::lock_guard guard(m_itemLock);
        const int count = static_cast<int>(m_items.size());
        // Visible rows come from the scroll offset: offset 100, height 200 and 36-pixel rows give
        // rows 2 to 8, both capped at the last item.
        m_firstVisible = count ? std::min(offset / m_itemHeight, count - 1) : -1;
        m_lastVisible = count ? std::min((offset + h - 1) / m_itemHeight, count - 1) : -1;
        for (int row = m_firstVisible; row >= 0 && row <= m_lastVisible; ++row) {
            Item& item = *m_items[static_cast<size_t>(row)];
            item.rect = GetItemRect(row);
            CRect r = item.rect;
            r.OffsetRect(-m_rect.left, -m_rect.top);
            const CRect fill(r.left + 1, r.top, r.right - 1, r.bottom);
            // The row being edited gets only its background; the editor covers the rest.
            if (row == m_editRow) {
                c.FillRect(fill, m_selectColor);
                continue;
            }
            if (row == m_hover || row == m_current) {
                c.FillRect(fill, m_selectColor);
            }
            if (more && m_frameWidth > 0) {
                const int frame = row == m_current && m_stateCount > 2 ? 2 : 0;
                CRect m = GetMoreRect(row);
                m.OffsetRect(-m_rect.left, -m_rect.top);
                c.DrawImage(
                    *more, m,
                    CRect(frame * m_frameWidth, 0, (frame + 1) * m_frameWidth, m_frameHeight));
            }
            c.DrawText(item.text, CRect(r.left + kTextLeft, r.top, r.right - kTextRight, r.bottom),
                       font, Color(kText), format);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
