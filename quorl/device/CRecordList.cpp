/*
 * Keeps a macro's steps in a vector guarded by m_itemLock and draws them as scrolling rows.
 * Mutators change the vector under the lock, then call UpdateRange to size the vertical scroll
 * range and UpdateControl to repaint. DrawControl paints the visible rows into a cached bitmap and
 * stores each row's rect on the host. HitTest, GetMoreRect and the accessibility methods therefore
 * act on the rows as last drawn, and find none before the first paint. Mouse moves set m_hovered,
 * which the press and release handlers then act on. ShowEdit opens the in-place editor and records
 * its row in m_editing; HideEdit and OnEditWindowEnd close it.
 */
#include "quorl/device/CRecordList.h"

#include <algorithm>

#include "quorl/controls/container/CScrollHorizontal.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/ScrollSpan.h"
#include "quorl/controls/list/ListKeys.h"
#include "quorl/core/AccessibleRow.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
// Colour of both text columns, the row number and the step text.
constexpr ARGB kText = 0xFFB8D3EF;
// Number of frames in the type-icon strip; IconFrame's result is clamped below this.
constexpr int kIconFrames = 6;
// Pixels scrolled per wheel notch; direction 1 scrolls by +10, any other direction by −10.
constexpr int kWheelStep = 10;
// How far the editor stands in from the row's sides.
constexpr int kEditInset = 6;

// Picks the icon frame from the step type: a delay gives frame 4, a button down or up gives frame
// 2, and key steps or unknown types give frame 0.
int IconFrame(int type) {
    if (type == RecordItem::kDelay) {
        return 4;
    }
    if (type == RecordItem::kButtonDown || type == RecordItem::kButtonUp) {
        return 2;
    }
    return 0;
}
}  // namespace

// The state count tells DrawControl how many icon frames the skin image holds. UpdateRange runs
// once here, so an empty list starts with no scroll range.
CRecordList::CRecordList(MObject* parent, UINT id, CRect rect, BOOL visible)
    : EditingPanel(parent, id, rect, visible) {
    m_tabStop = 1;
    m_stateCount = kIconFrames;
    m_fontSize = 12;
    UpdateRange();
}

// m_editing is cleared before the editor is released. If the editor reports an end while it goes,
// HideEdit then returns early and the escape path skips its work, so no NOTIFY_EDITEND is sent.
CRecordList::~CRecordList() {
    m_editing = -1;
    m_editorOwner.reset();
}

// The vertical bar is laid against the new right edge, and the range is checked against the new
// height.
void CRecordList::SetControlRect(CRect rect) {
    m_rect = rect;
    UpdateRange();
}

// The virtual height is count × RowHeight: 200 steps of 30 give 6000. The bar gets that as its
// range only when it exceeds the control's height, so 5 steps (150) in a control 180 high give
// range 0. The horizontal range is always 0.
void CRecordList::UpdateRange() {
    {
        std::lock_guard guard(m_itemLock);
        m_virtualHeight = static_cast<int>(m_items.size()) * RowHeight();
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

// The vertical scroll position in pixels; row k is drawn at k × RowHeight minus this.
int CRecordList::OffsetY() const {
    return GetScrollOffset().y;
}

// Returns 0 (not handled) when there is no bar or every row already fits. The control repaints
// only when ScrollRow reports that it moved.
BOOL CRecordList::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_vbar || m_virtualHeight <= m_rect.Height()) {
        return 0;
    }
    // The rows move away under the editor.
    HideEdit(TRUE);
    if (m_vbar->ScrollRow(direction == 1 ? kWheelStep : -kWheelStep)) {
        UpdateControl(TRUE);
    }
    return 1;
}

// Only the vertical bar is drawn; the horizontal one never is.
BOOL CRecordList::DrawSubControls(Canvas& target, CRect clip) {
    if (m_vbar && m_vbar->IsShown()) {
        m_vbar->Draw(target, clip);
    }
    return 1;
}

int CRecordList::AddString(const CString& text, int type, int value, int stamp) {
    return InsertString(-1, text, type, value, stamp);
}

// The index is checked only on a non-empty list, so an empty list appends whatever index is
// passed. An index equal to the count appends as well. The return is the new count minus one, the
// last index, not the insert position: inserting at 0 into a one-item list returns 1. Each insert
// clears the stamp highlight, but the selection and hover indices are not shifted.
int CRecordList::InsertString(int index, const CString& text, int type, int value, int stamp) {
    int count;
    {
        std::lock_guard guard(m_itemLock);
        const int n = static_cast<int>(m_items.size());
        if (n > 0 && (index < -1 || index > n)) {
            return -1;
        }
        RecordItem item{text, type, value, stamp, CRect()};
        if (index == -1 || n == 0) {
            m_items.push_back(item);
        } else {
            m_items.insert(m_items.begin() + index, item);
        }
        count = n + 1;
        m_stampSelect = 0;
    }
    UpdateRange();
    UpdateControl(TRUE);
    return count - 1;
}

// Hover and selection are cleared because every later index shifts down by one.
BOOL CRecordList::DeleteItem(int index) {
    {
        std::lock_guard guard(m_itemLock);
        if (!Valid(index)) {
            return 0;
        }
        m_items.erase(m_items.begin() + index);
        m_hovered = m_selected = -1;
    }
    UpdateRange();
    UpdateControl(TRUE);
    return 1;
}

// m_first and m_last are reset too, so HitTest finds no row until the next paint.
void CRecordList::DeleteAllItems() {
    {
        std::lock_guard guard(m_itemLock);
        m_items.clear();
        m_hovered = m_selected = -1;
        m_first = m_last = -1;
    }
    UpdateRange();
    UpdateControl(TRUE);
}

int CRecordList::GetItemCount() const {
    std::lock_guard guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

// −1 clears the selection. An index beyond the end, or the current selection, returns without a
// repaint. The stamp highlight is left as it is.
void CRecordList::SetCurSel(int index) {
    if (index < -1 || index >= GetItemCount() || index == m_selected) {
        return;
    }
    m_selected = index;
    UpdateControl(TRUE);
}

// A zero or negative height is ignored.
void CRecordList::SetItemHeight(int height) {
    if (height > 0) {
        m_itemHeight = height;
        UpdateRange();
        UpdateControl(TRUE);
    }
}

// A zero or negative scale falls back to 1. A scale of 1.5 makes rows of 30 into rows of 45.
void CRecordList::SetScaleValue(float scale) {
    m_scale = scale > 0 ? scale : 1.0f;
    UpdateRange();
    UpdateControl(TRUE);
}

// The strip is cut into equal frames side by side, so an 80-pixel-wide strip in 4 frames gives
// buttons 20 wide. On a failed load the previous image stays.
BOOL CRecordList::SetMoreImage(const wchar_t* file, int frames) {
    if (!m_manager || !file || !*file || frames < 1) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, frames);
    if (!info || !info->GetImage()) {
        return 0;
    }
    m_more = info;
    m_moreFrames = frames;
    m_moreWidth = info->GetImage()->Width() / frames;
    m_moreHeight = info->GetImage()->Height();
    UpdateControl(TRUE);
    return 1;
}

// Returns a copy taken under the lock, so the caller can read it while the list changes.
std::vector<RecordItem> CRecordList::GetRecordItems() const {
    std::lock_guard guard(m_itemLock);
    return m_items;
}

// On an invalid index the outputs are left untouched.
BOOL CRecordList::GetRecordInfo(int index, CString& text, int& type, int& value, int& stamp) const {
    std::lock_guard guard(m_itemLock);
    if (!Valid(index)) {
        return 0;
    }
    const RecordItem& item = m_items[static_cast<size_t>(index)];
    text = item.text;
    type = item.type;
    value = item.value;
    stamp = item.stamp;
    return 1;
}

// Neither the count nor the row heights change, so no range update is needed.
BOOL CRecordList::SetRecordInfo(int index, const CString& text, int type, int value, int stamp) {
    {
        std::lock_guard guard(m_itemLock);
        if (!Valid(index)) {
            return 0;
        }
        RecordItem& item = m_items[static_cast<size_t>(index)];
        item.text = text;
        item.type = type;
        item.value = value;
        item.stamp = stamp;
    }
    UpdateControl(TRUE);
    return 1;
}

// Matching needs both the stamp and the type. Renaming a key's up step therefore leaves its down
// step, which has the same stamp, as it was.
void CRecordList::SetRecordInfo(int stamp, int type, const CString& text, int value) {
    {
        std::lock_guard guard(m_itemLock);
        for (RecordItem& item : m_items) {
            if (item.stamp == stamp && item.type == type) {
                item.text = text;
                item.value = value;
            }
        }
    }
    UpdateControl(TRUE);
}

// An invalid index gives 0.
int CRecordList::GetRecrodTimeStamp(int index) const {
    std::lock_guard guard(m_itemLock);
    return Valid(index) ? m_items[static_cast<size_t>(index)].stamp : 0;
}

// A stamp of 0 turns the shared-stamp highlight off in DrawControl.
void CRecordList::SetTimeStampSelect(int stamp) {
    m_stampSelect = stamp;
    UpdateControl(TRUE);
}

// Neither repaints nor moves the selection.
BOOL CRecordList::SwapItem(int i, int j) {
    std::lock_guard guard(m_itemLock);
    if (!Valid(i) || !Valid(j)) {
        return 0;
    }
    std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(j)]);
    return 1;
}

// Only the up types have a down partner. For other types, down is 0: the walk never stops early
// and stamps every item of that type and key. Traced on [A down 3, A up 3, A down 7, B down 8, A
// up 0] with key A and stamp 9: the last A up gets 9 and B is skipped. Then A down 7 gets 9 and
// the walk stops, so the earlier pair keeps 3. No repaint is made.
void CRecordList::UpdateTimeStamp(int type, int key, int stamp) {
    const int down = type == RecordItem::kKeyUp      ? RecordItem::kKeyDown
                     : type == RecordItem::kButtonUp ? RecordItem::kButtonDown
                                                     : 0;
    std::lock_guard guard(m_itemLock);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->value != key) {
            continue;
        }
        if (it->type == type) {
            it->stamp = stamp;
        } else if (down && it->type == down) {
            it->stamp = stamp;
            break;
        }
    }
}

// Stamps the last step, whatever its type. It returns 0 on an empty list and does not repaint.
BOOL CRecordList::UpdateDelayTime(int stamp) {
    std::lock_guard guard(m_itemLock);
    if (m_items.empty()) {
        return 0;
    }
    m_items.back().stamp = stamp;
    return 1;
}

// Removes every step with exactly this stamp, so both halves of a pair go together. Hover and
// selection are cleared because the indices shift.
void CRecordList::DeleteTimeStamp(int stamp) {
    {
        std::lock_guard guard(m_itemLock);
        std::erase_if(m_items, [stamp](const RecordItem& item) { return item.stamp == stamp; });
        m_hovered = m_selected = -1;
    }
    UpdateRange();
    UpdateControl(TRUE);
}

// Rotating [0, index] left by index brings the item to the front and keeps the others in order: a
// b c d e with index 4 gives e a b c d. The selection follows the moved item. No repaint is made.
void CRecordList::MoveTop(int index) {
    std::lock_guard guard(m_itemLock);
    if (!Valid(index)) {
        return;
    }
    std::rotate(m_items.begin(), m_items.begin() + index, m_items.begin() + index + 1);
    m_selected = 0;
}

// Rotating [index, end) by one sends the item to the back: a b c d e with index 1 gives a c d e b.
// The selection follows the item to the last index.
void CRecordList::MoveBottom(int index) {
    std::lock_guard guard(m_itemLock);
    if (!Valid(index)) {
        return;
    }
    std::rotate(m_items.begin() + index, m_items.begin() + index + 1, m_items.end());
    m_selected = static_cast<int>(m_items.size()) - 1;
}

// Uses the row rect from the last paint, so a row that was not drawn gives an empty rect. The
// geometry matches DrawControl: 15 in from the row's right edge and centred vertically. For a row
// at (20,50)-(380,80) with a 20×20 button this gives (345,55)-(365,75).
CRect CRecordList::GetMoreRect(int index) const {
    std::lock_guard guard(m_itemLock);
    if (!Valid(index) || m_moreWidth <= 0) {
        return CRect();
    }
    const CRect r = m_items[static_cast<size_t>(index)].rect;
    if (r.IsRectEmpty()) {
        return CRect();
    }
    const int x = r.right - m_moreWidth - 15;
    const int y = r.top + (r.Height() - m_moreHeight) / 2;
    return CRect(x, y, x + m_moreWidth, y + m_moreHeight);
}

// Only the rows drawn in the last paint are searched, by their stored host rects. It reads m_items
// without locking; OnControlMouseMove calls it under the lock.
int CRecordList::HitTest(CPoint pt) const {
    if (!m_rect.PtInRect(pt) || m_first < 0) {
        return -1;
    }
    for (int k = m_first; k <= m_last && Valid(k); ++k) {
        if (m_items[static_cast<size_t>(k)].rect.PtInRect(pt)) {
            return k;
        }
    }
    return -1;
}

// While the pointer stays inside the hovered row, no new hit test is run. The return tells whether
// the pointer is over a row.
BOOL CRecordList::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    int before;
    {
        std::lock_guard guard(m_itemLock);
        before = m_hovered;
        if (!(Valid(m_hovered) && m_items[static_cast<size_t>(m_hovered)].rect.PtInRect(pt) &&
              m_rect.PtInRect(pt))) {
            m_hovered = HitTest(pt);
        }
    }
    if (m_hovered != before) {
        UpdateControl(TRUE);
    }
    return m_hovered >= 0;
}

// The press acts on the row found by the last mouse move, not on pt. A press anywhere inside the
// control is handled, and a press over no row clears the selection.
BOOL CRecordList::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    PressRow(m_hovered);
    return 1;
}

// An invalid index clears the selection but keeps the previous stamp highlight. HideEdit without
// force ends an edit only when the selection left the edited row. The notification always goes,
// even with −1, while the repaint happens only on a change.
void CRecordList::PressRow(int index) {
    const int before = m_selected;
    const int beforeStamp = m_stampSelect;
    {
        std::lock_guard guard(m_itemLock);
        m_selected = index;
        if (Valid(m_selected)) {
            m_stampSelect = m_items[static_cast<size_t>(m_selected)].stamp;
        }
    }
    HideEdit(FALSE);
    SendMessageW(1, static_cast<UINT>(m_selected), 0);
    if (m_selected != before || m_stampSelect != beforeStamp) {
        UpdateControl(TRUE);
    }
}

// While an edit is open, without the focus, or on an empty list, keys go to the base class. The
// two codes match what a release sends: 9 over the "more" button, 2 elsewhere.
BOOL CRecordList::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    const int count = GetItemCount();
    if (!m_focused || !m_enabled || m_editing >= 0 || count <= 0) {
        return EditingPanel::OnControlKeyDown(key, repeat, modifier);
    }
    if (OpensRowMenu(key, modifier) || (modifier == 0 && (key == static_cast<UINT>(VK_RETURN) ||
                                                          key == static_cast<UINT>(VK_SPACE)))) {
        // As a release on the row's "more" button, or elsewhere on the row.
        if (Valid(m_selected)) {
            SendMessageW(OpensRowMenu(key, modifier) ? 9u : 2u, 0, 0);
        }
        return 1;
    }
    // ListKeyRow maps navigation keys to a target row; other keys fall through to the base class.
    const std::optional<int> row = ListKeyRow(key, modifier, m_selected, count);
    if (!row) {
        return EditingPanel::OnControlKeyDown(key, repeat, modifier);
    }
    PressRow(*row);
    // The pressed row's span is rows × height: row 7 with rows of 30 covers 210 to 240.
    if (ScrollSpanIntoView(m_vbar, m_virtualHeight, m_rect.Height(), *row * RowHeight(),
                           (*row + 1) * RowHeight())) {
        UpdateControl(TRUE);
    }
    return 1;
}

// The selection is set from the hovered row without notification 1 or a stamp update. A release
// inside GetMoreRect gives 9, anywhere else on a row 2.
BOOL CRecordList::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt) || m_hovered < 0) {
        return 0;
    }
    m_selected = m_hovered;
    SendMessageW(GetMoreRect(m_hovered).PtInRect(pt) ? 9u : 2u, 0, 0);
    UpdateControl(TRUE);
    return 1;
}

// Like the left release, this leaves the stamp highlight unchanged.
BOOL CRecordList::OnControlRButtonUp(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt) || m_hovered < 0) {
        return 0;
    }
    m_selected = m_hovered;
    SendMessageW(5, static_cast<UINT>(m_selected), 0);
    UpdateControl(TRUE);
    return 1;
}

// The cached bitmap is rebuilt only when GetUpdate is false; otherwise the last one is copied out
// again. The host's pixels under the control are copied in first, so rows draw over the backdrop.
void CRecordList::DrawControl(Canvas& target, CRect) {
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
        const float s = m_scale;
        const int rh = std::max(RowHeight(), 1);
        const int offset = OffsetY();
        const int right = w - (m_vbar && m_vbar->IsShown() ? m_barThickness : 0);
        const Font& font = GetGDIFont();
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        const Color select = Manager::GetSelectColor();
        const Image* icons = m_image ? m_image->GetImage() : nullptr;
        const Image* more = m_more ? m_more->GetImage() : nullptr;
        std::lock_guard guard(m_itemLock);
        const int count = static_cast<int>(m_items.size());
        // With offset 1200, rows of 30 and a height of 180, the visible rows are 40 to
        // (1200+179)/30 = 45, capped at the last item.
        m_first = count ? std::min(offset / rh, count - 1) : -1;
        m_last = count ? std::min((offset + h - 1) / rh, count - 1) : -1;
        // All rects are cleared so that rows scrolled out of view become empty for hit tests,
        // GetMoreRect and accessibility.
        for (auto& item : m_items) {
            item.rect = CRect();
        }
        for (int k = m_first; k >= 0 && k <= m_last; ++k) {
            RecordItem& item = m_items[static_cast<size_t>(k)];
            const int top = k * rh - offset;
            const CRect r(0, top, right, top + rh);
            // The row is drawn in local coordinates but stored on the host, offset by the
            // control's top-left corner.
            item.rect = r;
            item.rect.OffsetRect(m_rect.left, m_rect.top);
            if (k == m_editing) {
                c.FillRect(r, select);  // the editor's place
                continue;
            }
            // A stamp highlight of 0 matches nothing, so only a set stamp fills the rows that
            // share it.
            const bool shared = m_stampSelect != 0 && item.stamp == m_stampSelect;
            if (k == m_selected || k == m_hovered || shared) {
                c.FillRect(r, select);
            }
            // The column positions scale with m_scale: the number sits at 15–55, the icon at 90
            // and the text at 190–340.
            c.DrawText(CString::Formatted(L"%d", k),
                       CRect(static_cast<int>(15 * s), top, static_cast<int>(55 * s), top + rh),
                       font, Color(kText), format);
            if (icons && m_frameWidth > 0) {
                const int frame = std::min(IconFrame(item.type), m_stateCount - 1);
                const int x = static_cast<int>(90 * s);
                const int y = top + (rh - m_frameHeight) / 2;
                c.DrawImage(
                    *icons, CRect(x, y, x + m_frameWidth, y + m_frameHeight),
                    CRect(frame * m_frameWidth, 0, (frame + 1) * m_frameWidth, m_frameHeight));
            }
            c.DrawText(item.text,
                       CRect(static_cast<int>(190 * s), top, static_cast<int>(340 * s), top + rh),
                       font, Color(kText), format);
            if (more && m_moreWidth > 0) {
                // Frame 2 marks the selected or shared row; a strip of two frames or fewer always
                // shows frame 0.
                const int frame = (k == m_selected || shared) && m_moreFrames > 2 ? 2 : 0;
                const int x = right - m_moreWidth - 15;
                const int y = top + (rh - m_moreHeight) / 2;
                c.DrawImage(*more, CRect(x, y, x + m_moreWidth, y + m_moreHeight),
                            CRect(frame * m_moreWidth, 0, (frame + 1) * m_moreWidth, m_moreHeight));
            }
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

// ---- editing a step in place ----

BOOL CRecordList::OnControlLButtonDblClk(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt) || m_hovered < 0) {
        return 0;
    }
    SetCurSel(m_hovered);
    ShowEdit();
    return 1;
}

// The box is the font size + 6 high, capped at the row height, centred in the row and clipped to
// the control. With size 12, rows of 30 and row 2 at offset 0, the top is 20 + 60 + 6 = 86 and the
// bottom 104. The sides are 26 and 374. A row scrolled fully out of view gives an empty rect.
CRect CRecordList::EditRectFor(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        return CRect();
    }
    const int rh = std::max(RowHeight(), 1);
    const int right = m_rect.right - (m_vbar && m_vbar->IsShown() ? m_barThickness : 0);
    const int height = std::min(std::max(m_fontSize, 1) + 6, rh);
    const int top = m_rect.top + index * rh - OffsetY() + (rh - height) / 2;
    CRect r(m_rect.left + kEditInset, top, right - kEditInset, top + height);
    CRect visible;
    visible.IntersectRect(r, m_rect);
    return visible;
}

// The editor opens empty, not with the step's text. The owner fills it through SetEditText after
// notification 30. The repaint before the notification leaves only the fill on the edited row.
BOOL CRecordList::ShowEdit() {
    if (!m_showEdit || !m_enabled || !Valid(m_selected) || !m_manager ||
        !m_manager->GetPaintWnd()) {
        return 0;
    }
    const CRect rect = EditRectFor(m_selected);
    if (rect.IsRectEmpty()) {
        return 0;
    }
    if (!PlaceEditor(rect, EditAlign::Left)) {
        return 0;
    }
    m_editing = m_selected;
    m_editFocus = 1;
    m_editor->Open(rect, CString());
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
    return 1;
}

// Without force, the edit stays open while the selection is still on its row, as after a press on
// that row.
void CRecordList::HideEdit(BOOL force) {
    if (!m_showEdit || m_editing < 0 || (m_editing == m_selected && !force)) {
        return;
    }
    const int index = m_editing;
    // Cleared first: hiding the editor takes its focus, which ends the edit again.
    m_editing = -1;
    m_editFocus = 0;
    if (m_editor) {
        // While the owner reads the text, the editor is still open.
        SendMessageW(NOTIFY_EDITEND, 0, index);
        // m_editor is read again after the notification, because the owner's handler runs in
        // between.
        if (m_editor) {
            m_editor->Hide();
        }
    }
    UpdateControl(TRUE);
}

// Does nothing when no editor is open.
void CRecordList::SetEditText(const CString& text) {
    if (m_editor && m_editor->IsOpen()) {
        m_editor->SetText(text);
        // What is typed next goes after the filled text.
        if (NativeEdit* edit = m_editor->GetNativeEdit()) {
            edit->SetSelection(static_cast<int>(text.GetLength()), -1);
        }
    }
}

// Once the editor is hidden this is empty, so the owner reads the text while handling
// NOTIFY_EDITEND.
CString CRecordList::GetEditText() const {
    return m_editor && m_editor->IsOpen() ? m_editor->GetText() : CString();
}

// Enter, focus loss and the like close through HideEdit(TRUE), which sends NOTIFY_EDITEND. No path
// writes the text into the step.
void CRecordList::OnEditWindowEnd(CEditWindow&, EditEnd how) {
    if (how != EditEnd::Escape) {
        HideEdit(TRUE);
        return;
    }
    // Escape: nothing is taken from the editor.
    if (m_editing >= 0) {
        m_editing = -1;
        m_editFocus = 0;
        m_editor->Hide();
        UpdateControl(TRUE);
    }
}

void CRecordList::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::List;
}

int CRecordList::GetAccessibleItemCount() {
    return GetItemCount();
}

// The name comes from m_rowName when one is set, else from the text. The rect is the one from the
// last paint.
void CRecordList::DescribeAccessibleItem(int item, AccessibleInfo& info) {
    const wchar_t* text = m_items[item].text.GetString();
    const std::wstring name = m_rowName ? m_rowName(text) : std::wstring(text);
    DescribeRow(info, name.c_str(), m_items[item].rect, item == m_selected);
    if (info.rect.IsRectEmpty()) {
        info.states &= ~kAccessibleShowing;  // scrolled out of sight
    }
}

// The press and release handlers act on m_hovered rather than on the point, so it is set to the
// item before the click. The middle is computed from the current scroll, not from the stored rect.
// For item 2 with no scroll in (20,20)-(380,200), that gives (200,95).
BOOL CRecordList::DoAccessibleAction(int item) {
    if (!Valid(item) || !m_enabled) {
        return 0;
    }
    // A row scrolled out of sight is brought into view first, and pressed and released where
    // it now lies (its drawn place comes with the next paint).
    if (ScrollSpanIntoView(m_vbar, m_virtualHeight, m_rect.Height(), item * RowHeight(),
                           (item + 1) * RowHeight())) {
        UpdateControl(TRUE);
    }
    const int top = m_rect.top + item * RowHeight() - OffsetY();
    const CPoint middle(m_rect.left + m_rect.Width() / 2, top + RowHeight() / 2);
    if (!m_rect.PtInRect(middle)) {
        return 0;
    }
    {
        std::lock_guard guard(m_itemLock);
        m_hovered = item;  // as the pointer over it would have
    }
    return ClickAt(middle);
}

}  // namespace Quorl
