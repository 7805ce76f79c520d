/*
 * Drop-down list. Items live in m_items behind m_itemLock, each row is kRowHeight high, and
 * UpdateRange turns the item count into the vertical bar's range. DrawControl paints only the rows
 * in view into one cached bitmap, and RowRect and RowAt convert between rows and points through
 * the scroll offset. The mouse handlers keep the hover, selected and pressed row indices, with -1
 * meaning none.
 */
#include "quorl/controls/combo/CComboBoxList.h"

#include <algorithm>

#include "quorl/controls/container/CScrollHorizontal.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/ScrollSpan.h"
#include "quorl/core/AccessibleRow.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/TextFormat.h"

namespace Quorl {

CComboBoxList::CComboBoxList(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPanel(parent, id, rect, visible) {
    m_enabled = enabled;
    m_hAlign = 1;
    m_vAlign = 4;
    m_textColor = Color(0xFFB8D3EF);
    UpdateRange();
}

void CComboBoxList::SetControlRect(CRect rect) {
    m_rect = rect;
    UpdateRange();
}

bool CComboBoxList::BarShown() const {
    return m_vbar && m_vbar->IsShown();
}

void CComboBoxList::UpdateRange() {
    {
        std::lock_guard guard(m_itemLock);
        // For example, 8 items give 8*kRowHeight. The bar gets that as its range only when it
        // exceeds the list's height, and 0 otherwise.
        m_virtualHeight = static_cast<int>(m_items.size()) * kRowHeight;
    }
    m_virtualWidth = 0;
    if (m_vbar) {
        m_vbar->SetRect(
            CRect(m_rect.right - m_barThickness, m_rect.top, m_rect.right, m_rect.bottom));
        m_vbar->SetScrollMaxRange(m_virtualHeight > m_rect.Height() ? m_virtualHeight : 0);
    }
    if (m_hbar) {
        m_hbar->SetScrollMaxRange(0);
    }
}

int CComboBoxList::AddItem(const wchar_t* text, LONG data, const wchar_t* image, Color colour) {
    int count = 0;
    {
        std::lock_guard guard(m_itemLock);
        m_items.push_back(ComboItem{text ? text : L"", image ? image : L"", colour, data, CRect()});
        // The count is taken inside the lock, so the returned index is the item just added.
        // UpdateRange runs after the guard ends because it locks m_itemLock itself.
        count = static_cast<int>(m_items.size());
    }
    UpdateRange();
    UpdateControl(TRUE);
    return count - 1;
}

void CComboBoxList::DelAllItems() {
    {
        std::lock_guard guard(m_itemLock);
        m_items.clear();
    }
    // Any kept index could point past the now empty list, so all of them are cleared.
    m_hover = m_selected = m_pressedRow = -1;
    UpdateRange();
    UpdateControl(TRUE);
}

int CComboBoxList::GetItemCount() {
    std::lock_guard guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

int CComboBoxList::GetListHeight() {
    return GetItemCount() * kRowHeight;
}

void CComboBoxList::SetAlignment(UINT h, UINT v) {
    MControlFont::SetAlignment(h, v);
    UpdateControl(TRUE);
}

void CComboBoxList::SetTextColor(Color colour) {
    m_textColor = colour;
    // Selected rows are drawn with m_secondTextColor, so both colours are set here.
    m_secondTextColor = colour;
    UpdateControl(TRUE);
}

void CComboBoxList::SetSelectedRow(int row) {
    // An out-of-range row gives -1, meaning no selection, which ScrollRowIntoView ignores.
    m_selected = row >= 0 && row < GetItemCount() ? row : -1;
    ScrollRowIntoView(m_selected);
    UpdateControl(TRUE);
}

CRect CComboBoxList::RowRect(int row) {
    const int offset = GetScrollOffset().y;
    const int right = m_rect.right - (BarShown() ? m_barThickness : 0);
    // For example, row 3 with an offset of 2*kRowHeight starts one row below m_rect.top. The width
    // leaves out the bar while the bar is shown.
    const int top = m_rect.top + row * kRowHeight - offset;
    return CRect(m_rect.left, top, right, top + kRowHeight);
}

int CComboBoxList::RowAt(CPoint pt) {
    if (!m_rect.PtInRect(pt)) {
        return -1;
    }
    // This is the inverse of RowRect: the offset is added back before dividing, and a point below
    // the last row gives -1.
    const int row = (pt.y - m_rect.top + GetScrollOffset().y) / kRowHeight;
    return row >= 0 && row < GetItemCount() ? row : -1;
}

void CComboBoxList::ScrollRowIntoView(int row) {
    if (row >= 0 && BarShown()) {
        ScrollSpanIntoView(m_vbar, m_virtualHeight, m_rect.Height(), row * kRowHeight,
                           (row + 1) * kRowHeight);
    }
}

bool CComboBoxList::MoveHover(int delta) {
    const int count = GetItemCount();
    if (count == 0) {
        return false;
    }
    const int from = m_hover >= 0 ? m_hover : m_selected;
    // With no row to start from, moving down by 1 starts at row 0 and moving up by 1 starts at the
    // last row. The clamp stops at the ends, so 5 rows, hover 3 and delta 4 give row 4.
    const int row = from < 0 ? (delta > 0 ? delta - 1 : count + delta) : from + delta;
    m_hover = std::clamp(row, 0, count - 1);
    ScrollRowIntoView(m_hover);
    UpdateControl(TRUE);
    return true;
}

void CComboBoxList::DrawControl(Canvas& target, CRect) {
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
        // The masks keep only the horizontal DrawText bits of m_hAlign and the vertical ones of
        // m_vAlign.
        const UINT format = (m_hAlign & 3) | (m_vAlign & 0xC) | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        const int offset = GetScrollOffset().y;
        // The lock is held for the rest of the rebuild, while the rows are read.
        std::lock_guard guard(m_itemLock);
        const int count = static_cast<int>(m_items.size());
        m_firstVisible = count ? std::min(offset / kRowHeight, count - 1) : -1;
        // For example, offset 0 and a height of exactly three rows gives rows 0 to 2, because h -
        // 1 keeps out a row that starts at the bottom edge. An empty list gives -1, so the loop
        // does not run.
        m_lastVisible = count ? std::min((offset + h - 1) / kRowHeight, count - 1) : -1;
        for (int row = m_firstVisible; row >= 0 && row <= m_lastVisible; ++row) {
            CRect r = RowRect(row);
            m_items[static_cast<size_t>(row)].row = r;
            r.OffsetRect(-m_rect.left, -m_rect.top);
            // A selected row gets the selection fill even when it is under the pointer.
            if (row == m_selected) {
                c.FillRect(r, m_selectedColor);
            } else if (row == m_hover) {
                c.FillRect(r, m_hoverColor);
            }
            CRect text = r;
            text.DeflateRect(6, 0);
            const Color colour = row == m_selected ? m_secondTextColor : m_textColor;
            c.DrawText(m_items[static_cast<size_t>(row)].text, text, font, colour, format);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

BOOL CComboBoxList::DrawSubControls(Canvas& target, CRect clip) {
    // No content children: only the bar goes over the rows.
    if (m_vbar && m_vbar->IsVisible()) {
        m_vbar->Draw(target, clip);
    }
    return 1;
}

BOOL CComboBoxList::OnControlMouseMove(UINT, CPoint pt) {
    const int row = RowAt(pt);
    // The list repaints only when the hovered row changes; leaving the rows gives -1 and clears
    // the highlight.
    if (row != m_hover) {
        m_hover = row;
        UpdateControl(TRUE);
    }
    return m_rect.PtInRect(pt);
}

BOOL CComboBoxList::OnControlLButtonDown(UINT, CPoint pt) {
    const int row = RowAt(pt);
    m_hover = row;
    // A press selects its row at once, and a press off the rows clears the selection.
    m_selected = row;
    m_pressedRow = row;
    UpdateControl(TRUE);
    return row >= 0;
}

BOOL CComboBoxList::OnControlLButtonUp(UINT, CPoint pt) {
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    // A click needs the release over the pressed row, with that row still selected.
    if (pressed < 0 || m_selected != pressed || RowAt(pt) != pressed) {
        return 0;
    }
    SendMessageW(NOTIFY_CLICKED, static_cast<UINT>(pressed), kClickSource);
    return 1;
}

BOOL CComboBoxList::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_vbar || m_virtualHeight <= m_rect.Height()) {
        return 0;
    }
    // When ScrollRow reports no change there is no repaint, but the wheel event is still reported
    // as handled.
    if (m_vbar->ScrollRow(direction == 1 ? kWheelSteps : -kWheelSteps)) {
        UpdateControl(TRUE);
    }
    return 1;
}

void CComboBoxList::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::List;
    info.name = m_title.GetString();
}

int CComboBoxList::GetAccessibleItemCount() {
    return GetItemCount();
}

void CComboBoxList::DescribeAccessibleItem(int item, AccessibleInfo& info) {
    DescribeRow(info, m_items[item].text.GetString(), RowRect(item), item == m_selected);
}

BOOL CComboBoxList::DoAccessibleAction(int item) {
    if (item < 0 || item >= GetItemCount()) {
        return 0;
    }
    // As a click on the row: the box takes it and closes the list.
    SendMessageW(NOTIFY_CLICKED, static_cast<UINT>(item), kClickSource);
    return 1;
}

}  // namespace Quorl
