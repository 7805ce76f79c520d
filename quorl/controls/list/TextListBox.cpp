/*
 * Keeps a locked vector of rows of one height and converts between row indices and pixels through
 * the vertical bar's scroll offset. Hit-testing, drawing, keyboard moves and accessibility all go
 * through GetItemRect and RowAt. Every call that changes the items first commits and closes an
 * open in-place edit through BeforeItemsChange, then recomputes the virtual height with
 * UpdateRange and repaints. ShowEdit scrolls the row fully into view before opening the editor,
 * and CloseEdit writes a changed text back and notifies the parent. m_itemLock is recursive
 * because locked methods such as GetItemText call ValidRow, which locks it again.
 */
#include "quorl/controls/list/TextListBox.h"

#include "quorl/controls/list/ListKeys.h"
#include "quorl/platform/VirtualKeys.h"

#include <algorithm>
#include <utility>

#include "quorl/controls/container/CScrollHorizontal.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/ScrollSpan.h"
#include "quorl/core/AccessibleRow.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"
#include "quorl/render/TextFormat.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {
TextListBox::TextListBox(MObject* parent, UINT id, CRect rect, BOOL visible)
    : EditingPanel(parent, id, rect, visible), m_selectColor(Manager::GetSelectColor()) {
    m_textColor = Color(255, 184, 211, 239);
    m_tabStop = 1;
    m_hAlign = 1;
    m_vAlign = 4;
    // The bars may not exist yet; UpdateRange checks each one for null.
    UpdateRange();
}

TextListBox::~TextListBox() {
    // m_editRow is cleared before the editor owner is released, so a CloseEdit reached during that
    // release returns at once.
    m_editRow = -1;
    m_editorOwner.reset();
}

// ---- geometry ----

bool TextListBox::BarShown() const {
    return m_vbar && m_vbar->IsShown();
}

void TextListBox::UpdateRange() {
    {
        std::lock_guard guard(m_itemLock);
        // The lock is held only for the count. For example, 5 rows of 30 give a virtual height of
        // 150.
        m_virtualHeight = static_cast<int>(m_items.size()) * m_itemHeight;
    }
    m_virtualWidth = 0;
    if (m_vbar) {
        m_vbar->SetRect(
            CRect(m_rect.right - m_barThickness, m_rect.top, m_rect.right, m_rect.bottom));
        // The range is 0 when everything fits: for example, 150 pixels of rows in a rect 180 high.
        m_vbar->SetScrollMaxRange(m_virtualHeight > m_rect.Height() ? m_virtualHeight : 0);
    }
    if (m_hbar) {
        // There is no horizontal scrolling; text is cut with an ellipsis at the row's width
        // instead.
        m_hbar->SetScrollMaxRange(0);
    }
}

void TextListBox::SetControlRect(CRect rect) {
    // Rows move with the rect, so an open edit is committed before it could sit over the wrong
    // place.
    CloseEdit(true);
    m_rect = rect;
    UpdateRange();
}

void TextListBox::SetItemHeight(int height) {
    // A height below 1 would make RowAt and DrawControl divide by zero, so such heights are
    // ignored.
    if (height < 1) {
        return;
    }
    CloseEdit(true);
    m_itemHeight = height;
    UpdateRange();
    UpdateControl(TRUE);
}

bool TextListBox::ValidRow(int row) {
    std::lock_guard guard(m_itemLock);
    // Callers that already hold m_itemLock reach this through the recursive mutex.
    return row >= 0 && row < static_cast<int>(m_items.size());
}

CRect TextListBox::GetItemRect(int row) {
    if (!ValidRow(row)) {
        return CRect();
    }
    // The scroll offset moves rows up, so a row above the view gets a top above m_rect.top, which
    // ShowEdit tests.
    const int offset = GetScrollOffset().y;
    // When the bar is shown, its strip is left out of the row.
    const int right = m_rect.right - (BarShown() ? m_barThickness : 0);
    const int top = m_rect.top + row * m_itemHeight - offset;
    return CRect(m_rect.left, top, right, top + m_itemHeight);
}

int TextListBox::RowAt(CPoint pt) {
    if (!m_rect.PtInRect(pt)) {
        return -1;
    }
    // Example: with rows of 30, rect top 20, no scroll and y 95, the row is (95 - 20) / 30 = 2.
    const int row = (pt.y - m_rect.top + GetScrollOffset().y) / m_itemHeight;
    return ValidRow(row) ? row : -1;
}

// ---- items ----

void TextListBox::BeforeItemsChange() {
    CloseEdit(true);
}

int TextListBox::AddString(const wchar_t* text, int flag) {
    return InsertString(-1, text, flag, 0);
}

int TextListBox::AddString(const wchar_t* text, LONG data, int flag) {
    return InsertString(-1, text, flag, data);
}

int TextListBox::InsertString(int position, const wchar_t* text, int flag, LONG data) {
    // Commits the open edit before the lock is taken, while its row index still names the same
    // item.
    BeforeItemsChange();
    int count = 0;
    {
        std::lock_guard guard(m_itemLock);
        const int size = static_cast<int>(m_items.size());
        // Only -1 or an existing index is accepted. position == size is rejected, so appending
        // needs -1.
        if (position != -1 && (position < 0 || position >= size)) {
            return -1;
        }
        auto item = std::make_unique<Item>();
        item->text = text ? text : L"";
        item->data = data;
        item->flag = flag;
        if (position == -1) {
            m_items.push_back(std::move(item));
        } else {
            m_items.insert(m_items.begin() + position, std::move(item));
        }
        count = static_cast<int>(m_items.size());
    }
    UpdateRange();
    UpdateControl(TRUE);
    // The result is count - 1 for inserts as well as appends; for example, inserting at 0 into 5
    // rows returns 5.
    return count - 1;
}

BOOL TextListBox::DeleteItem(int row) {
    if (!ValidRow(row)) {
        return 0;
    }
    BeforeItemsChange();
    {
        std::lock_guard guard(m_itemLock);
        if (row >= static_cast<int>(m_items.size())) {
            return 0;  // the edit's owner removed it meanwhile
        }
        m_items.erase(m_items.begin() + row);
    }
    // Later indices shift down after the erase, so hover and current are dropped rather than
    // pointing at another item.
    m_hover = -1;
    m_current = -1;
    UpdateRange();
    UpdateControl(TRUE);
    return 1;
}

void TextListBox::DeleteAllItems() {
    BeforeItemsChange();
    {
        std::lock_guard guard(m_itemLock);
        m_items.clear();
    }
    m_hover = m_current = -1;
    UpdateRange();
    UpdateControl(TRUE);
}

BOOL TextListBox::SwapItem(int a, int b) {
    if (!ValidRow(a) || !ValidRow(b)) {
        return 0;
    }
    BeforeItemsChange();
    {
        std::lock_guard guard(m_itemLock);
        const int size = static_cast<int>(m_items.size());
        if (a >= size || b >= size) {
            return 0;
        }
        std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
    }
    // The count is unchanged, so UpdateRange is not needed. m_current keeps its index while its
    // item moves.
    UpdateControl(TRUE);
    return 1;
}

int TextListBox::GetItemCount() {
    std::lock_guard guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

CString TextListBox::GetItemText(int row) {
    std::lock_guard guard(m_itemLock);
    // ValidRow locks m_itemLock again inside, which the recursive mutex allows.
    return ValidRow(row) ? m_items[static_cast<size_t>(row)]->text : CString();
}

LONG TextListBox::GetItemData(int row) {
    std::lock_guard guard(m_itemLock);
    return ValidRow(row) ? m_items[static_cast<size_t>(row)]->data : 0;
}

BOOL TextListBox::SetItemData(int row, LONG data) {
    std::lock_guard guard(m_itemLock);
    if (!ValidRow(row)) {
        return 0;
    }
    m_items[static_cast<size_t>(row)]->data = data;
    return 1;
}

BOOL TextListBox::ModifyItemString(int row, const wchar_t* text) {
    if (!ValidRow(row)) {
        return 0;
    }
    if (row == m_editRow) {
        CloseEdit(false);  // the new text wins over the one being typed
    }
    std::lock_guard guard(m_itemLock);
    if (!ValidRow(row)) {
        return 0;
    }
    m_items[static_cast<size_t>(row)]->text = text ? text : L"";
    return 1;
}

int TextListBox::FindString(const wchar_t* text) {
    // A null text searches for the empty string. Comparison is exact, so the first of equal texts
    // wins.
    const std::wstring wanted = text ? text : L"";
    std::lock_guard guard(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->text == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TextListBox::FindItemData(LONG data) {
    std::lock_guard guard(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- selection ----

BOOL TextListBox::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    const int count = GetItemCount();
    // With no focus, disabled, any modifier, an open edit or no rows, the key goes to EditingPanel
    // unchanged.
    if (!m_focused || !m_enabled || modifier != 0 || m_editRow >= 0 || count <= 0) {
        return EditingPanel::OnControlKeyDown(key, repeat, modifier);
    }
    if (key == static_cast<UINT>(VK_RETURN) || key == static_cast<UINT>(VK_SPACE)) {
        if (m_current >= 0) {
            // wParam is 0 here, unlike the mouse click in MListBox, which carries the row.
            SendMessageW(NOTIFY_CLICKED, 0, 0);
        }
        return 1;
    }
    // Example: with 5 rows, Up from -1 gives row 4, and Down from 4 stays at 4.
    const std::optional<int> row = ListKeyRow(key, modifier, m_current, count);
    if (!row) {
        return EditingPanel::OnControlKeyDown(key, repeat, modifier);
    }
    SetCurSel(*row);
    // The row moved to comes into view.
    if (ScrollSpanIntoView(m_vbar, m_virtualHeight, m_rect.Height(), *row * m_itemHeight,
                           (*row + 1) * m_itemHeight)) {
        UpdateControl(TRUE);
    }
    return 1;
}

BOOL TextListBox::SetCurSel(int row) {
    // -1 clears the selection; any other row out of range is refused.
    if (row != -1 && !ValidRow(row)) {
        return 0;
    }
    if (row != m_current) {
        m_current = row;
        UpdateControl(TRUE);
    }
    return 1;
}

int TextListBox::SetCurData(LONG data) {
    // Selects the first row holding that data and returns its index, or returns -1 and leaves the
    // selection alone.
    const int row = FindItemData(data);
    if (row >= 0) {
        SetCurSel(row);
    }
    return row;
}

LONG TextListBox::GetCurData() {
    return m_current >= 0 ? GetItemData(m_current) : 0;
}

// ---- looks ----

void TextListBox::SetSelectColor(Color colour) {
    m_selectColor = colour;
    UpdateControl(TRUE);
}

void TextListBox::SetTextColor(Color colour) {
    m_textColor = colour;
    UpdateControl(TRUE);
}

BOOL TextListBox::SetEditImage(const wchar_t* file, int frames) {
    if (!m_manager || !file || !*file || frames < 1) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, frames);
    // The width is split into four frames, so a strip narrower than 4 would give a zero frame
    // width.
    if (!info || !info->GetImage() || info->GetImage()->Width() < 4) {
        return 0;
    }
    m_editImage = info;
    // Example: a strip 96 wide gives frames 24 wide, whatever value frames has.
    m_editFrameWidth = info->GetImage()->Width() / 4;
    return 1;
}

// ---- drawing ----

void TextListBox::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // When GetUpdate returns false the memory bitmap is rebuilt; otherwise the last one is copied
    // out unchanged.
    if (!GetUpdate()) {
        UpdateMemDC(target, w, h);
        if (Bitmap* below = target.GetBitmap()) {
            // The pixels below the control are copied in first, so rows are drawn over what lies
            // underneath.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const Font& font = GetGDIFont();
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        const int offset = GetScrollOffset().y;
        std::lock_guard guard(m_itemLock);
        const int count = static_cast<int>(m_items.size());
        // Example: offset 45, rows of 30 and height 180 give rows 1 to (45 + 179) / 30 = 7, capped
        // at count - 1 (4 for five rows).
        m_firstVisible = count ? std::min(offset / m_itemHeight, count - 1) : -1;
        m_lastVisible = count ? std::min((offset + h - 1) / m_itemHeight, count - 1) : -1;
        // With no rows both bounds are -1, so the loop does not run.
        for (int row = m_firstVisible; row >= 0 && row <= m_lastVisible; ++row) {
            Item& item = *m_items[static_cast<size_t>(row)];
            item.rect = GetItemRect(row);
            CRect r = item.rect;
            r.OffsetRect(-m_rect.left, -m_rect.top);
            if (row == m_hover || row == m_current) {
                c.FillRect(CRect(r.left, r.top, r.right - 1, r.bottom), m_selectColor);
            }
            c.DrawText(item.text, r, font, m_textColor, format);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

BOOL TextListBox::DrawSubControls(Canvas& target, CRect clip) {
    if (m_vbar && m_vbar->IsVisible()) {
        m_vbar->Draw(target, clip);
    }
    return 1;
}

// ---- input ----

BOOL TextListBox::OnControlMouseMove(UINT, CPoint pt) {
    const int row = RowAt(pt);
    // Repaints only when the hovered row changes. The row is -1 outside the rect or below the last
    // row.
    if (row != m_hover) {
        m_hover = row;
        UpdateControl(TRUE);
    }
    return m_rect.PtInRect(pt);
}

BOOL TextListBox::OnControlScroll(int, UINT direction, CPoint) {
    // The wheel is ignored when all rows fit, since UpdateRange then gives the bar no range.
    if (!m_vbar || m_virtualHeight <= m_rect.Height()) {
        return 0;
    }
    // The editor's rect is fixed, so an open edit is committed before the rows scroll away from
    // it.
    CloseEdit(true);
    // Direction 1 passes +m_wheelSteps to the bar; any other value passes the negative.
    if (m_vbar->ScrollRow(direction == 1 ? m_wheelSteps : -m_wheelSteps)) {
        UpdateControl(TRUE);
    }
    return 1;
}

LONG TextListBox::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Only NOTIFY_POSITION from child id 1 or 2 closes the edit; every message still goes on to
    // MPanel.
    if (code == NOTIFY_POSITION && (id == 1 || id == 2)) {
        CloseEdit(true);
    }
    return MPanel::OnBaseMessage(id, code, wParam, lParam);
}

// ---- renaming in place ----

CRect TextListBox::EditRectFor(int row) {
    CRect r = GetItemRect(row);
    if (r.IsRectEmpty()) {
        return r;
    }
    r.left += m_editInsetLeft;
    r.right -= m_editInsetRight;
    // The editor is the font size plus 6 high, but no taller than a row. For example, font 14 in
    // rows of 30 gives 20, centred 5 below the row's top.
    const int height = std::min(std::max(m_fontSize, 1) + 6, m_itemHeight);
    r.top += (m_itemHeight - height) / 2;
    r.bottom = r.top + height;
    CRect visible;
    // Clipped to the control, so a partly hidden row gets a shorter editor and a hidden one an
    // empty rect.
    visible.IntersectRect(r, m_rect);
    return visible;
}

BOOL TextListBox::ShowEdit(int row) {
    if (!m_showEdit || !ValidRow(row) || !m_manager || !m_manager->GetPaintWnd()) {
        return 0;
    }
    // Another row's open edit is committed before this one opens.
    if (m_editRow >= 0 && m_editRow != row) {
        CloseEdit(true);
    }
    if (!ValidRow(row)) {
        return 0;  // the commit's owner changed the items
    }
    // The row is scrolled fully into view first, so the editor never hangs over the edge.
    const CRect rowRect = GetItemRect(row);
    if (rowRect.top < m_rect.top || rowRect.bottom > m_rect.bottom) {
        // hidden is the virtual height beyond the view, the span that the bar's range maps onto.
        const int hidden = m_virtualHeight - m_rect.Height();
        const int max = m_vbar ? m_vbar->GetScrollMaxRange() : 0;
        if (hidden > 0 && max > 0) {
            // A row above the view is brought to the top; a row below it has its bottom placed at
            // the view's bottom.
            const int wanted = rowRect.top < m_rect.top
                                   ? row * m_itemHeight
                                   : (row + 1) * m_itemHeight - m_rect.Height();
            // Pixels are scaled to bar units and rounded up, so the row ends fully visible. For
            // example, wanted 61, hidden 120 and max 1000 give 509 rather than 508. long long
            // keeps wanted * max from overflowing.
            const long long pos = (static_cast<long long>(wanted) * max + hidden - 1) / hidden;
            m_vbar->SetScrollCurrentPos(static_cast<int>(std::clamp<long long>(pos, 0, max)));
            UpdateControl(TRUE);
        }
    }
    const CRect rect = EditRectFor(row);
    if (rect.IsRectEmpty()) {
        return 0;
    }
    if (!PlaceEditor(rect, EditAlign::Center)) {
        return 0;
    }
    // m_editRow is set only after PlaceEditor succeeds, so a failure leaves no edit recorded.
    m_editRow = row;
    m_editor->Open(rect, GetItemText(row));
    UpdateControl(TRUE);  // the row becomes the editor's place
    OnEditOpened(row);
    return 1;
}

void TextListBox::CloseEdit(bool commit) {
    if (m_editRow < 0) {
        return;
    }
    const int row = m_editRow;
    // Cleared first: hiding the edit takes its focus, which reports back here.
    m_editRow = -1;
    const CString text = m_editor ? m_editor->GetText() : CString();
    if (m_editor) {
        m_editor->Hide();
    }
    // The row was drawn as the editor's place: it is drawn again however the edit ended.
    UpdateControl(TRUE);
    // Cancel, or a row removed in the meantime, drops the typed text.
    if (!commit || !ValidRow(row)) {
        return;
    }
    {
        std::lock_guard guard(m_itemLock);
        // An unchanged text ends the edit without NOTIFY_EDITEND.
        if (m_items[static_cast<size_t>(row)]->text == text) {
            return;
        }
        m_items[static_cast<size_t>(row)]->text = text;
    }
    // Sent after the lock is released, so the parent's handler can change the items.
    SendMessageW(NOTIFY_EDITEND, 0, row);
}

void TextListBox::OnEditWindowEnd(CEditWindow&, EditEnd how) {
    // Only Escape discards the text; every other way of ending commits it.
    CloseEdit(how != EditEnd::Escape);
}

void TextListBox::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::List;
}

int TextListBox::GetAccessibleItemCount() {
    return GetItemCount();
}

void TextListBox::DescribeAccessibleItem(int item, AccessibleInfo& info) {
    DescribeRow(info, GetItemText(item).GetString(), GetItemRect(item), item == m_current);
}

BOOL TextListBox::DoAccessibleAction(int item) {
    // A negative item or a disabled list is refused. An item past the end gets an empty rect below
    // and returns 0.
    if (item < 0 || !m_enabled) {
        return 0;
    }
    // A row scrolled out of sight is brought into view first: the click lands on it there.
    if (ValidRow(item) && ScrollSpanIntoView(m_vbar, m_virtualHeight, m_rect.Height(),
                                             item * m_itemHeight, (item + 1) * m_itemHeight)) {
        UpdateControl(TRUE);
    }
    const CRect row = GetItemRect(item);
    return row.IsRectEmpty() ? 0 : ClickAt(row.CenterPoint());
}

}  // namespace Quorl
