/*
 * Draws and drives a tab strip in which each item carries an optional icon strip, text and page
 * control, laid out side by side (horizontal) or stacked (vertical) inside the padded rect.
 * Selection is the hub: SetSelectItem records the previous index, sends NOTIFY_LBUTTONDOWN with
 * the new one, and ShowSelectedPage keeps only the selected item's page visible. Changes to items
 * end in RefreshItems, which lays them out again, repairs stale selection and hover indices and
 * redraws. Painting caches three copies of the strip (plain, hover, selected) in one bitmap and
 * patches the hover and selected items in from their copies.
 */
#include "quorl/controls/tab/MTabCtrl.h"

#include "quorl/platform/VirtualKeys.h"

#include <algorithm>
#include <cwchar>

#include "quorl/controls/container/MTabLayout.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {
namespace {

// A horizontal item's icon sits this far below the item's top.
constexpr int kIconTop = 10;
// Alpha, out of 255, for a disabled item's icon; such items also always use frame 0.
constexpr BYTE kDisabledAlpha = 90;
// Translucent fill behind an imageless enabled item in the hover copy of the strip.
constexpr ARGB kHoverFill = 0x30FFFFFF;
constexpr ARGB kDisabledText = 0xFF808080;
constexpr ARGB kSelectedText = 0xFFFFFFFF;
// Half-transparent dark layer laid last over the whole strip band while the control is disabled.
constexpr ARGB kDisabledVeil = 0x80101010;

}  // namespace

MTabCtrl::MTabCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_hAlign = 1;
    m_stateCount = 3;
    m_tabStop = 1;
}

MTabCtrl::~MTabCtrl() = default;

// The child list is read under m_controlLock; a null page gives false.
bool MTabCtrl::IsOwnChild(MControl* page) {
    std::lock_guard guard(m_controlLock);
    return page && std::find(m_controls.begin(), m_controls.end(), page) != m_controls.end();
}

// Appends an item and always returns 1. A frames value below 1 becomes 3, and the icon is loaded
// only with a manager and a non-empty name, its width split into that many frames, so a 90-pixel
// strip of 3 gives 30-pixel frames. A positive width overrides the frame width; with neither,
// item.width is 0.
BOOL MTabCtrl::InsertItem(UINT id, const wchar_t* text, const wchar_t* image, MControl* page,
                          int frames, int width) {
    TabItemInfo item;
    item.visible = 1;
    item.frameCount = frames < 1 ? 3 : frames;
    if (m_manager && image && *image) {
        if (ImgResInfo* info = m_manager->GetResources().AddImgResInfo(image, item.frameCount);
            info && info->GetImage()) {
            item.image = info;
            item.frameWidth = info->GetImage()->Width() / item.frameCount;
            item.frameHeight = info->GetImage()->Height();
        }
    }
    const int itemWidth = width > 0 ? width : item.frameWidth;
    item.rect = CRect(m_rect.left, m_rect.top, m_rect.left + itemWidth, m_rect.bottom);
    item.width = itemWidth;
    item.text = text ? text : L"";
    item.id = id;
    item.page = page;
    m_items.push_back(item);
    // The same placement as every later refresh, so items do not move on the first resize.
    LayoutItems(true, 1);
    // More items shrink each one's share of the strip, so the stored preferred and minimum sizes
    // are applied again, relaying the items out if the size changes.
    if (m_type == TAB_TYPE_HORIZONTAL) {
        SetItemWidth(m_preferredWidth, m_minimumWidth, TRUE);
    } else {
        SetItemHeight(m_preferredHeight, m_minimumHeight, TRUE);
    }
    UpdateControl(TRUE);
    return 1;
}

// Places items from the padded top-left corner: horizontal ones side by side, each m_itemWidth
// wide and m_stripHeight high; vertical ones stacked verticalGap apart, each m_stripWidth wide. A
// zero size is taken from the first item's width, the item's frame height or its current rect
// width, and then kept. Example: left 10, padding 5, width 80 gives 15..95 and 95..175.
void MTabCtrl::LayoutItems(bool skipHidden, int verticalGap) {
    int x = m_rect.left + m_leftPadding;
    int y = m_rect.top + m_topPadding;
    for (TabItemInfo& item : m_items) {
        if (skipHidden && !item.visible) {
            item.rect.SetRectEmpty();
            continue;
        }
        if (m_type == TAB_TYPE_HORIZONTAL) {
            if (m_itemWidth == 0) {
                m_itemWidth = m_items.front().width;
            }
            if (m_stripHeight == 0) {
                m_stripHeight = item.frameHeight;
            }
            item.rect = CRect(x, y, x + m_itemWidth, y + m_stripHeight);
            x += m_itemWidth;
        } else {
            if (m_stripWidth == 0) {
                m_stripWidth = item.rect.Width();
            }
            if (m_stripHeight == 0) {
                m_stripHeight = item.frameHeight;
            }
            item.rect = CRect(x, y, x + m_stripWidth, y + m_stripHeight);
            y += m_stripHeight + verticalGap;
        }
    }
}

// Indices left past the end are repaired after the layout: the selection falls to the last visible
// item, or to -1 when none is visible, and a stale hover is dropped.
void MTabCtrl::RefreshItems() {
    LayoutItems(true, 1);
    const int count = GetItemCount();
    if (m_selected >= count) {
        m_selected = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (m_items[i].visible) {
                m_selected = i;
                break;
            }
        }
    }
    if (m_hover >= count) {
        m_hover = -1;
    }
    ShowSelectedPage();
    UpdateControl(TRUE);
}

// Hides every page except the selected item's, then shows that one; a page shared with the
// selected item is skipped by the hiding pass. While the control itself is hidden, no page is
// shown.
void MTabCtrl::ShowSelectedPage() {
    MControl* shown = nullptr;
    if (m_visible && m_selected >= 0 && m_selected < GetItemCount()) {
        shown = m_items[m_selected].page;
    }
    for (const TabItemInfo& item : m_items) {
        if (item.page && item.page != shown) {
            item.page->SetVisible(FALSE);
        }
    }
    if (shown) {
        shown->SetVisible(TRUE);
    }
}

// Returns the selection it replaced. Re-selecting the current index returns at once without a
// notification; an index below -1 or past the end changes nothing and returns -1, while -1 clears
// the selection and still notifies.
int MTabCtrl::SetSelectItem(int index) {
    if (index == m_selected) {
        return m_selected;
    }
    if (index < -1 || index >= GetItemCount()) {
        return -1;
    }
    m_previous = m_selected;
    m_selected = index;
    m_hover = -1;
    SendMessageW(NOTIFY_LBUTTONDOWN, static_cast<UINT>(index), 0);
    ShowSelectedPage();
    UpdateControl(FALSE);
    return m_previous;
}

// A page is dropped only when no remaining item shares it: an own child is removed, a page from
// elsewhere is just hidden. Deleting the selected item leaves m_selected on its successor, and
// RefreshItems moves it to the last visible item if it ran past the end, with no notification; for
// example, with 4 items, deleting selected item 3 selects the last visible of the remaining three.
void MTabCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    MControl* page = m_items[index].page;
    m_items.erase(m_items.begin() + index);
    if (page) {
        const bool shared = std::any_of(m_items.begin(), m_items.end(),
                                        [&](const TabItemInfo& i) { return i.page == page; });
        if (!shared) {
            if (IsOwnChild(page)) {
                RemoveControl(page);
            } else {
                // A page that belongs to no item any more is never shown.
                page->SetVisible(FALSE);
            }
        }
    }
    // The same item stays selected when one before it goes.
    if (index < m_selected) {
        --m_selected;
    }
    // A deleted previous selection is forgotten; a later one moves down with the rest.
    if (index == m_previous) {
        m_previous = -1;
    } else if (index < m_previous) {
        --m_previous;
    }
    m_hover = -1;
    m_tooltipIndex = -1;
    // Sizes are recomputed without a refresh, since RefreshItems below does that once.
    if (m_type == TAB_TYPE_HORIZONTAL) {
        SetItemWidth(m_preferredWidth, m_minimumWidth, FALSE);
    } else {
        SetItemHeight(m_preferredHeight, m_minimumHeight, FALSE);
    }
    RefreshItems();
}

TabItemInfo* MTabCtrl::GetItemInfo(int index) {
    return index >= 0 && index < GetItemCount() ? &m_items[index] : nullptr;
}

UINT MTabCtrl::GetItemID(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[index].id : 0;
}

BOOL MTabCtrl::SetItemText(int index, CString text) {
    if (index < 0 || index >= GetItemCount()) {
        return 0;
    }
    m_items[index].text = text;
    // The cached strip holds the old text until it is redrawn.
    UpdateControl(TRUE);
    return 1;
}

// Visibility changes the layout, because hidden items get empty rects and take no room.
void MTabCtrl::SetItemVisible(int index, BOOL visible) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    m_items[index].visible = visible ? 1 : 0;
    RefreshItems();
}

BOOL MTabCtrl::GetItemVisible(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[index].visible : 0;
}

void MTabCtrl::SetItemEnabled(int index, BOOL enabled) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    m_items[index].enabled = enabled ? 1 : 0;
    // A disabled item cannot stay highlighted under the pointer.
    if (!enabled && m_hover == index) {
        m_hover = -1;
    }
    UpdateControl(TRUE);
}

BOOL MTabCtrl::GetItemEnabled(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[index].enabled : 0;
}

// With a positive minimum, the per-item share is clamped between the minimum and the preferred
// size; without one, preferred wins regardless of room. Example: preferred 100, minimum 60: a
// share of 80 gives 80, 50 gives 60 and 120 gives 100.
int MTabCtrl::ComputeItemSize(int preferred, int minimum, int available) const {
    if (minimum <= 0) {
        return preferred;
    }
    if (available < minimum) {
        return minimum;
    }
    return available >= preferred ? preferred : available;
}

void MTabCtrl::SetItemWidth(int preferred, int minimum, BOOL refresh) {
    m_preferredWidth = preferred;
    m_minimumWidth = minimum;
    // The sizes are stored above even with no items, so the next InsertItem applies them.
    if (m_items.empty()) {
        return;
    }
    // The padded width is divided among all items, hidden ones included: 400 pixels and 4 items
    // give a share of 100.
    const int available =
        (m_rect.right - m_rightPadding - m_leftPadding - m_rect.left) / GetItemCount();
    const int width = ComputeItemSize(preferred, minimum, available);
    if (width != m_itemWidth) {
        m_itemWidth = width;
        if (refresh) {
            RefreshItems();
        }
    }
}

// Vertical counterpart of SetItemWidth: the padded height shared among all items yields
// m_itemPitch, refreshed only when it changes and refresh is set.
void MTabCtrl::SetItemHeight(int preferred, int minimum, BOOL refresh) {
    m_preferredHeight = preferred;
    m_minimumHeight = minimum;
    if (m_items.empty()) {
        return;
    }
    const int available =
        (m_rect.bottom - m_bottomPadding - m_topPadding - m_rect.top) / GetItemCount();
    const int height = ComputeItemSize(preferred, minimum, available);
    if (height != m_itemPitch) {
        m_itemPitch = height;
        if (refresh) {
            RefreshItems();
        }
    }
}

void MTabCtrl::SetLeftRightPading(int left, int right) {
    m_leftPadding = left;
    m_rightPadding = right;
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
    m_topPadding = top;
    m_bottomPadding = bottom;
}

// Item positions follow the rect even when the size stays the same, so the refresh is
// unconditional.
void MTabCtrl::SetControlRect(CRect rect) {
    m_rect = rect;
    if (m_type == TAB_TYPE_HORIZONTAL) {
        SetItemWidth(m_preferredWidth, m_minimumWidth, FALSE);
    } else {
        SetItemHeight(m_preferredHeight, m_minimumHeight, FALSE);
    }
    RefreshItems();
}

// Hiding the control hides every page, since ShowSelectedPage shows none while m_visible is 0.
void MTabCtrl::SetControlVisible(BOOL visible) {
    m_visible = visible ? 1 : 0;
    ShowSelectedPage();
}

// Disabling drops hover and pressed state; mouse moves and presses are then ignored.
void MTabCtrl::SetControlEnabled(BOOL enabled) {
    m_enabled = enabled ? 1 : 0;
    if (!m_enabled) {
        m_hover = -1;
        m_pressed = 0;
    }
}

// Only the class name MTabLayout is accepted; any other name, or null, returns null.
MControl* MTabCtrl::CreatePanel(const wchar_t* className, UINT id, CRect rect) {
    if (!className || std::wcscmp(className, L"MTabLayout") != 0) {
        return nullptr;
    }
    // Hidden until its item is selected.
    return AddControl(new MTabLayout(this, id, rect, FALSE));
}

// Ignored when tooltips are off or the index is out of range. Recording the index stops
// OnControlMouseMove from replacing this text with the item's own while the pointer stays on that
// item.
void MTabCtrl::SetTabTooltip(int index, CString text) {
    if (index < 0 || index >= GetItemCount() || !m_tooltips) {
        return;
    }
    SetTooltip(text, m_items[index].rect);
    m_tooltipIndex = index;
}

// On a hit, copies the item into item and returns 1; otherwise returns 0 and leaves item
// untouched.
BOOL MTabCtrl::PtInTabButton(CPoint pt, TabItemInfo& item) {
    const int index = ItemAt(pt);
    if (index < 0) {
        return 0;
    }
    item = m_items[index];
    return 1;
}

int MTabCtrl::ItemAt(CPoint pt) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[i].visible && m_items[i].rect.PtInRect(pt)) {
            return i;
        }
    }
    return -1;
}

// The part of the control holding the items: the top padding plus the strip height for a
// horizontal strip, the left padding plus the strip width for a vertical one, never beyond the
// control's rect.
CRect MTabCtrl::StripBand() const {
    CRect band = m_rect;
    if (m_type == TAB_TYPE_HORIZONTAL) {
        band.bottom = std::min(band.bottom, band.top + m_topPadding + m_stripHeight);
    } else {
        band.right = std::min(band.right, band.left + m_leftPadding + m_stripWidth);
    }
    return band;
}

// Every point outside the band responds; inside it, only points over a visible item do, so gaps
// between tabs do not.
BOOL MTabCtrl::OnCheckMouseResponse(UINT, CPoint pt) {
    if (!StripBand().PtInRect(pt)) {
        return 1;
    }
    return ItemAt(pt) >= 0;
}

void MTabCtrl::SetHover(int index) {
    if (index != m_hover) {
        m_hover = index;
        UpdateControl(FALSE);
    }
}

// A first move onto an enabled item makes it the hover item; a later move on the same item shows
// its text as a tooltip when tooltips are on and the text is not empty. Leaving the rect, or
// moving onto another or a disabled item, clears the tooltip and hover. Returns whether the
// pointer is over an enabled item.
BOOL MTabCtrl::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    if (!m_rect.PtInRect(pt)) {
        if (m_tooltipIndex >= 0) {
            ClearTooltip();
            m_tooltipIndex = -1;
        }
        SetHover(-1);
        return 0;
    }
    int index = ItemAt(pt);
    if (index >= 0 && !m_items[index].enabled) {
        index = -1;
    }
    if (index >= 0 && index == m_hover) {
        if (m_tooltips && m_tooltipIndex != index && !m_items[index].text.IsEmpty()) {
            SetTooltip(m_items[index].text, m_items[index].rect);
            m_tooltipIndex = index;
        }
    } else {
        if (m_tooltipIndex >= 0) {
            ClearTooltip();
            m_tooltipIndex = -1;
        }
        SetHover(index);
    }
    return index >= 0;
}

// Selects straight from the press point, so a click works without a move first; a press on a gap
// or a disabled item still returns 1.
BOOL MTabCtrl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    m_pressed = 1;
    // The item under the press, even when no move came first.
    const int index = ItemAt(pt);
    if (index >= 0 && m_items[index].enabled) {
        m_hover = index;
        SetSelectItem(index);
    }
    return 1;
}

BOOL MTabCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    if (m_pressed && pt.x > 0 && pt.y > 0) {
        m_pressed = 0;
        UpdateControl(FALSE);
    }
    return 1;
}

// Scrolling reaches the selected page only while the pointer is over the selected item's tab rect.
BOOL MTabCtrl::OnControlScroll(int bar, UINT direction, CPoint pt) {
    if (m_selected < 0 || m_selected >= GetItemCount()) {
        return 0;
    }
    const TabItemInfo& item = m_items[m_selected];
    if (!item.page || !item.rect.PtInRect(pt)) {
        return 0;
    }
    return item.page->OnScroll(bar, direction, pt);
}

// Ctrl+PgDn and Ctrl+PgUp step forward and back with or without focus; plain arrows step only when
// focused, left and up back, right and down forward. A result of 0 means the key does not switch
// tabs.
int MTabCtrl::PageKeyStep(UINT key, UINT modifier) const {
    if (modifier == KEYMOD_CTRL &&
        (key == static_cast<UINT>(VK_NEXT) || key == static_cast<UINT>(VK_PRIOR))) {
        return key == static_cast<UINT>(VK_NEXT) ? 1 : -1;
    }
    if (!m_focused || modifier != 0) {
        return 0;
    }
    switch (static_cast<int>(key)) {
        case VK_LEFT:
        case VK_UP:
            return -1;
        case VK_RIGHT:
        case VK_DOWN:
            return 1;
        default:
            return 0;
    }
}

// Walks cyclically from the selection for at most one full round, skipping hidden and disabled
// items, and returns 1 once one is found, even the current one. With no selection, forward starts
// at item 0 and back at the last. Example, 4 items: selected 3 with step 1 gives (3 + 1 + 4) % 4 =
// 0; selected 0 with step -1 gives 3. No items returns 0.
BOOL MTabCtrl::SelectByStep(int step) {
    const int count = GetItemCount();
    int index = m_selected;
    for (int i = 0; i < count; ++i) {
        index = ((index < 0 ? (step > 0 ? -1 : 0) : index) + step + count) % count;
        if (m_items[index].visible && m_items[index].enabled) {
            if (index != m_selected) {
                SetSelectItem(index);
            }
            return 1;
        }
    }
    return 0;
}

// Tab-switching keys act only while enabled; otherwise, as for any other key, the key goes to the
// selected page, and 0 is returned when there is none.
BOOL MTabCtrl::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    if (const int step = PageKeyStep(key, modifier); step != 0 && m_enabled) {
        return SelectByStep(step);
    }
    if (m_selected < 0 || m_selected >= GetItemCount() || !m_items[m_selected].page) {
        return 0;
    }
    return m_items[m_selected].page->OnKeyDown(key, repeat, modifier);
}

LONG MTabCtrl::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    return static_cast<LONG>(OnMessage(id, code, wParam, lParam));
}

// Messages are passed up to the parent unchanged; without a parent the result is 0.
LRESULT MTabCtrl::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    return m_parent ? m_parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

// Draws one copy of the strip with the band's top-left mapped to origin. The copy number picks the
// icon frame (0 plain, 1 hover, 2 selected), capped at the last frame, so a 2-frame icon uses
// frame 1 in copy 2. Imageless enabled items get the hover fill in copy 1, and the select colour
// with a 2-pixel bottom line in copy 2.
void MTabCtrl::DrawItems(Canvas& canvas, int copy, CPoint origin) {
    const CRect band = StripBand();
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabItemInfo& item = m_items[i];
        if (!item.visible || item.rect.IsRectEmpty()) {
            continue;
        }
        CRect local = item.rect;
        local.OffsetRect(origin.x - band.left, origin.y - band.top);
        const bool enabled = item.enabled != 0;
        const int frame = enabled ? std::min(copy, item.frameCount - 1) : 0;
        const BYTE alpha = enabled ? 255 : kDisabledAlpha;
        const bool hasImage = item.image && item.image->GetImage() && item.frameWidth > 0;
        if (!hasImage && enabled && copy == 1) {
            canvas.FillRect(local, Color(kHoverFill));
        } else if (!hasImage && enabled && copy == 2) {
            canvas.FillRect(local, Manager::GetSelectColor());
            CRect line = local;
            line.top = line.bottom - 2;
            canvas.FillRect(line, Color(0xFF6FA8DC));
        }
        CRect src(frame * item.frameWidth, 0, (frame + 1) * item.frameWidth, item.frameHeight);
        // Vertical items show only the icon at their top-left corner, with no text.
        if (m_type == TAB_TYPE_VERTICAL) {
            if (hasImage) {
                canvas.DrawImage(item.image->GetImage()->GetBitmap(),
                                 CRect(local.left, local.top, local.left + item.frameWidth,
                                       local.top + item.frameHeight),
                                 src, alpha);
            }
            continue;
        }
        CRect text = local;
        // A horizontal icon is centred across the item, kIconTop below its top, and the text takes
        // the part of the item below it; without an icon, the text is centred in the whole item.
        if (hasImage) {
            const int x = local.left + (local.Width() - item.frameWidth) / 2;
            const int y = local.top + kIconTop;
            canvas.DrawImage(item.image->GetImage()->GetBitmap(),
                             CRect(x, y, x + item.frameWidth, y + item.frameHeight), src, alpha);
            text.top = y + item.frameHeight;
        }
        const Color colour(!enabled    ? kDisabledText
                           : copy == 2 ? kSelectedText
                                       : m_textColor.GetValue());
        canvas.DrawText(item.text, text, GetGDIFont(), colour,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// Caches three copies of the band, placed side by side for a vertical strip and stacked for a
// horizontal one: a 400×40 horizontal band gives a 400×120 bitmap with copy 2 at y 80. When
// GetUpdate() is false, the cache is rebuilt, each copy starting from the target's pixels under
// the band. Copy 0 is then drawn whole, the hover and selected items are patched in from copies 1
// and 2, and the veil goes on last.
void MTabCtrl::DrawControl(Canvas& target, CRect) {
    CRect band;
    if (!band.IntersectRect(StripBand(), m_rect)) {
        return;
    }
    const int w = band.Width();
    const int h = band.Height();
    const bool vertical = m_type == TAB_TYPE_VERTICAL;
    auto originOf = [&](int copy) { return vertical ? CPoint(copy * w, 0) : CPoint(0, copy * h); };
    if (!GetUpdate()) {
        UpdateMemDC(target, vertical ? 3 * w : w, vertical ? h : 3 * h);
        m_memBitmap.Clear(0);
        Canvas c(m_memBitmap);
        for (int copy = 0; copy < 3; ++copy) {
            const CPoint origin = originOf(copy);
            if (Bitmap* below = target.GetBitmap()) {
                m_memBitmap.CopyFrom(*below, band, origin.x, origin.y);
            }
            DrawItems(c, copy, origin);
        }
    }
    target.CopyBitmap(m_memBitmap, CRect(0, 0, w, h), band.left, band.top);
    auto showItem = [&](int index, int copy) {
        if (index < 0 || index >= GetItemCount() || !m_items[index].visible) {
            return;
        }
        CRect item;
        if (!item.IntersectRect(m_items[index].rect, band)) {
            return;
        }
        const CPoint origin = originOf(copy);
        CRect src = item;
        src.OffsetRect(origin.x - band.left, origin.y - band.top);
        target.CopyBitmap(m_memBitmap, src, item.left, item.top);
    };
    // Hover shows only while enabled and on an item other than the selected one, which always
    // shows its selected copy.
    if (m_enabled && m_hover != m_selected) {
        showItem(m_hover, 1);
    }
    showItem(m_selected, 2);
    if (!m_enabled) {
        target.FillRect(band, Color(kDisabledVeil));
    }
}

void MTabCtrl::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::PageTabList;
    info.name = m_title.GetString();
}

int MTabCtrl::GetAccessibleItemCount() {
    return GetItemCount();
}

// Expects item in 0..count-1. A hidden item leaves info untouched; otherwise the tab is reported,
// with the enabled state cleared for a disabled item and the selected one marked.
void MTabCtrl::DescribeAccessibleItem(int item, AccessibleInfo& info) {
    const TabItemInfo& tab = m_items[item];
    if (!tab.visible) {
        return;
    }
    info.role = AccessibleRole::PageTab;
    info.name = tab.text.GetString();
    info.action = L"switch";
    info.rect = tab.rect;
    if (!tab.enabled) {
        info.states &= ~kAccessibleEnabled;
    }
    info.states |= kAccessibleSelectable | (item == m_selected ? kAccessibleSelected : 0u);
}

// Refused for a disabled control or a disabled or hidden item; otherwise acts as a click at the
// tab's centre.
BOOL MTabCtrl::DoAccessibleAction(int item) {
    if (item < 0 || item >= GetItemCount() || !m_enabled || !m_items[item].enabled ||
        !m_items[item].visible) {
        return 0;
    }
    return ClickAt(m_items[item].rect.CenterPoint());
}

}  // namespace Quorl
