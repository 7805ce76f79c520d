/*
 * Keeps a list of buttons, each with a name, a description and a key value, and draws them as
 * stacked rows that can be hovered, clicked or stepped through with the keyboard. The item vector
 * is guarded by m_itemLock so its setters can run on any thread, each handing the repaint to
 * m_repaint, while hover and selection are atomics. DrawControl lays out every row and stores its
 * rectangle in the item, and the mouse handlers and GetItemRowRect read those stored rectangles,
 * so rows can be hit only after a draw. A press selects the hovered row and notifies 1; a release
 * after a press on a row notifies 2, and so does a keyboard move.
 */
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/controls/list/ListKeys.h"

#include <algorithm>

#include "quorl/render/Canvas.h"

namespace Quorl {

namespace {
constexpr ARGB kActiveBack = 0xFF3D556D;
constexpr ARGB kIdleBack = 0xFF212D3B;
constexpr ARGB kActiveText = 0xFFB8D3EF;
}  // namespace

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_repaint(rect) {
    // A tab stop, so the control can take the focus that OnControlKeyDown requires.
    m_tabStop = 1;
    SetScrollEnabled(FALSE);
    m_dblClk = 0;
    m_fontSize = 12;
}

void MouseKeyCtrl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    m_repaint.SetRect(rect);
}

int MouseKeyCtrl::AddItem(const CString& name, const CString& description, int keyValue) {
    int index;
    {
        std::lock_guard guard(m_itemLock);
        auto item = std::make_unique<Item>();
        item->name = name;
        item->description = description;
        item->keyValue = keyValue;
        m_items.push_back(std::move(item));
        index = static_cast<int>(m_items.size()) - 1;
    }
    m_repaint.Request(*this, m_manager);
    return index;
}

void MouseKeyCtrl::DeleteAllItems() {
    {
        std::lock_guard guard(m_itemLock);
        m_items.clear();
        // With the items gone no row remains to point at, so hover and selection reset to none.
        m_hovered = m_selected = -1;
    }
    m_repaint.Request(*this, m_manager);
}

void MouseKeyCtrl::SetSelectItem(int index) {
    m_selected = index;
    UpdateControl(TRUE);
}

int MouseKeyCtrl::GetItemCount() const {
    std::lock_guard guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

int MouseKeyCtrl::GetItemKeyValue(int index) const {
    std::lock_guard guard(m_itemLock);
    // A bad index gives 0 here, and the string getters below give an empty string.
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    return m_items[static_cast<size_t>(index)]->keyValue;
}

CString MouseKeyCtrl::GetItemKeyName(int index) const {
    std::lock_guard guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return CString();
    }
    return m_items[static_cast<size_t>(index)]->name;
}

CString MouseKeyCtrl::GetItemKeyDesc(int index) const {
    std::lock_guard guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return CString();
    }
    return m_items[static_cast<size_t>(index)]->description;
}

void MouseKeyCtrl::SetItemText(int index, const CString& name) {
    {
        std::lock_guard guard(m_itemLock);
        // Any valid index requests a repaint, even when the name is the same.
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return;
        }
        m_items[static_cast<size_t>(index)]->name = name;
    }
    m_repaint.Request(*this, m_manager);
}

void MouseKeyCtrl::SetItemKeyDesc(int keyValue, const CString& description) {
    {
        std::lock_guard guard(m_itemLock);
        // Only the first item with this key value changes; when none matches, nothing changes but
        // a repaint is still requested.
        for (auto& item : m_items) {
            if (item->keyValue == keyValue) {
                item->description = description;
                break;
            }
        }
    }
    m_repaint.Request(*this, m_manager);
}

void MouseKeyCtrl::SetScaleValue(float scale) {
    // A zero or negative scale falls back to 1.
    m_scale = scale > 0 ? scale : 1.0f;
    UpdateControl(TRUE);
}

CRect MouseKeyCtrl::GetItemRowRect(int index) const {
    std::lock_guard guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return CRect();
    }
    return m_items[static_cast<size_t>(index)]->row;
}

// The caller holds m_itemLock. The first row containing the point wins, and −1 means none.
int MouseKeyCtrl::HitTest(CPoint local) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->row.PtInRect(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL MouseKeyCtrl::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const int before = m_hovered;
    CString tip;
    CRect tipRect;
    bool keepTip = false;
    if (m_rect.PtInRect(pt)) {
        const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
        std::lock_guard guard(m_itemLock);
        const int n = static_cast<int>(m_items.size());
        // Staying on the hovered row keeps it and shows its description as the tooltip over the
        // row on the host. Moving onto a new row only changes the hover, so the tooltip shows from
        // the next move.
        if (m_hovered >= 0 && m_hovered < n &&
            m_items[static_cast<size_t>(m_hovered)]->row.PtInRect(local)) {
            keepTip = true;
            tip = m_items[static_cast<size_t>(m_hovered)]->description;
            tipRect = m_items[static_cast<size_t>(m_hovered)]->row;
            tipRect.OffsetRect(m_rect.left, m_rect.top);
        } else {
            m_hovered = HitTest(local);
        }
    } else {
        m_hovered = -1;
    }
    if (keepTip) {
        SetTooltip(tip, tipRect);
        return 1;
    }
    ClearTooltip();
    // Repaints only when the hover changed.
    if (m_hovered != before) {
        UpdateControl(TRUE);
    }
    return m_hovered >= 0;
}

BOOL MouseKeyCtrl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int before = m_selected;
    // A press anywhere in the control selects the hovered row, −1 on empty space, and notifies 1
    // with it.
    m_selected = m_hovered.load();
    m_pressedOnItem = m_selected >= 0;
    SendMessageW(1, static_cast<UINT>(m_hovered), 0);
    if (m_selected != before) {
        UpdateControl(TRUE);
    }
    return 1;
}

BOOL MouseKeyCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    // Cleared before the checks, so a release elsewhere still ends the press.
    const bool pressed = m_pressedOnItem;
    m_pressedOnItem = false;
    if (!m_enabled || !pressed || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int before = m_selected;
    m_selected = m_hovered.load();
    SendMessageW(2, static_cast<UINT>(m_hovered), 0);
    if (m_selected != before) {
        UpdateControl(TRUE);
    }
    return 1;
}

BOOL MouseKeyCtrl::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    // The base class handles the key when there is no focus, when the control is disabled, or when
    // ListKeyRow maps the key to no row.
    const std::optional<int> row = m_focused && m_enabled
                                       ? ListKeyRow(key, modifier, m_selected, GetItemCount())
                                       : std::nullopt;
    if (!row) {
        return MPanel::OnControlKeyDown(key, repeat, modifier);
    }
    // A key landing on the row already selected is consumed without a notification.
    if (*row != m_selected) {
        m_selected = *row;
        // Sends 2, as a release on that row does.
        SendMessageW(2, static_cast<UINT>(*row), 0);
        UpdateControl(TRUE);
    }
    return 1;
}

void MouseKeyCtrl::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The cache is rebuilt when GetUpdate returns zero.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            // Starts from the pixels beneath the control, so the gaps between rows show the
            // background.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const float s = m_scale;
        const int w = m_rect.Width();
        // At scale 1.5, rows are ⌊40.5⌋ = 40 high and start every ⌊45.5⌋ = 45 pixels, leaving
        // 5-pixel gaps.
        const int h = static_cast<int>(kRowHeight * s);
        const int step = static_cast<int>(kRowHeight * s + 5);
        const Font& font = GetGDIFont();
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        // Held while drawing because each row rectangle is written into its item.
        std::lock_guard guard(m_itemLock);
        int y = 0;
        for (size_t i = 0; i < m_items.size(); ++i, y += step) {
            Item& item = *m_items[i];
            const int index = static_cast<int>(i);
            const bool active = index == m_selected || index == m_hovered;
            item.row = CRect(0, y, w, y + h);
            c.FillRect(item.row, Color(active ? kActiveBack : kIdleBack));
            const Color text = active ? Color(kActiveText) : m_textColor;
            // A long name ends in an ellipsis at its column's right edge, or where the
            // description begins, so that the two never run into each other.
            const int nameRight = item.description.IsEmpty()
                                      ? static_cast<int>(kNameRight * s)
                                      : static_cast<int>((kDescriptionLeft - kNameGap) * s);
            // At scale 1 the name runs from x 10 to 100 without a description, or to 86 with one,
            // 4 short of the description at 90.
            c.DrawText(item.name, CRect(static_cast<int>(10 * s), y, nameRight, y + h), font, text,
                       format);
            c.DrawText(item.description, CRect(static_cast<int>(kDescriptionLeft * s), y, w, y + h),
                       font, text, format);
        }
    }
    // Copied out on every call, from the cache when nothing was redrawn.
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
