/*
 * Implements the combo box as three cooperating parts: an item store under a recursive lock, a
 * four-frame button drawn from a cached strip, and a pop-up window whose CComboBoxList holds a
 * copy of the items. A click or key reaches ShowDropDown. A row click comes back through OnMessage
 * as (0, NOTIFY_CLICKED, row, kClickSource), and Choose then selects the row, closes the list and
 * tells the parent. Closing takes two steps: CloseDropDown hides the pop-up and sets m_closing,
 * and the pop-up's later kClosedCode message moves it to m_retired, which is freed when the next
 * list opens or the box is destroyed. m_alive and m_choosing let the parent destroy the box while
 * it is hearing of a choice, without destroying the pop-up that is still handling that click.
 */
#include "quorl/controls/combo/MComboBox.h"

#include <algorithm>

#include "quorl/controls/combo/CComboBoxList.h"
#include "quorl/controls/combo/DropDownPlacement.h"
#include "quorl/core/AccessibleRow.h"
#include "quorl/paint/AccessibleTree.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/TextFormat.h"
#include "quorl/render/WindowResources.h"
#include "quorl/window/CComboBoxWnd.h"

namespace Quorl {
namespace {

// Popup, visible, clipping children and siblings.
constexpr DWORD kPopupStyle = 0x96000000;
// The skin's nine-part margins: the arrow lives in the right one.
constexpr int kSkinLeft = 6, kSkinTop = 6, kSkinRight = 32, kSkinBottom = 6;

// A pop-up whose combo box went away while the pop-up was still handling the click that
// chose: it closes by itself and frees itself once its window is gone.
class ComboPopupWnd : public CComboBoxWnd {
public:
    using CComboBoxWnd::CComboBoxWnd;
    // Called only from the destructor while m_choosing is set. The pop-up drops its parent so it
    // reports nothing to the dying box, hides at once, and closes its window so that PostNcDestroy
    // can free it.
    void Orphan() {
        m_orphan = true;
        SetParent(nullptr);
        ShowWindow(SW_HIDE);
        CloseWindow();
    }
    // An orphan has no unique_ptr owning it, so it deletes itself here. A pop-up held by m_popup
    // or m_retired is left to that owner.
    BOOL PostNcDestroy() override {
        CComboBoxWnd::PostNcDestroy();
        if (m_orphan) {
            delete this;  // nothing of it is used after this call returns
        }
        return 0;
    }

private:
    bool m_orphan = false;
};

}  // namespace

// Four skin frames, a tab stop, and the title centred both ways (DT_CENTER 1, DT_VCENTER 4).
MComboBox::MComboBox(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_stateCount = 4;
    m_tabStop = 1;
    m_hAlign = 1;
    m_vAlign = 4;
    m_state = enabled ? Normal : Disabled;
    ResetTextRect();
}

// Clearing the shared flag first tells a Choose still on the stack that the box is gone, so that
// Choose leaves m_choosing alone afterwards.
MComboBox::~MComboBox() {
    *m_alive = false;
    if (!m_popup) {
        return;
    }
    if (m_choosing) {
        // Removed by the parent while the pop-up is still inside its own click handling:
        // destroying it now would pull the list out from under that handling.
        static_cast<ComboPopupWnd*>(m_popup.release())->Orphan();
        return;
    }
    // The pop-up must not report to a combo box that is gone.
    m_popup->SetParent(nullptr);
    // The pop-up object itself is freed later by m_popup's destructor, along with any m_retired
    // one.
    m_popup->DestroyWindow();
}

// ---- items ----

int MComboBox::AddItem(const wchar_t* text, LONG data, const wchar_t* image, Color colour) {
    return InsertItem(-1, text, data, image, colour);
}

// The list holds its own copy of the items, so an open list is closed first. The index range is -1
// to max(count, 1) - 1, so an empty store accepts 0 as well as -1, and both append. With 3 items,
// InsertItem(1, ...) inserts at 1 and returns 3, while InsertItem(3, ...) returns -1.
int MComboBox::InsertItem(int index, const wchar_t* text, LONG data, const wchar_t* image,
                          Color colour) {
    ClosePopupForChange();
    std::lock_guard guard(m_itemLock);
    const int count = static_cast<int>(m_items.size());
    if (index < -1 || index >= std::max(count, 1)) {
        return -1;
    }
    ComboItem item{text ? text : L"", image ? image : L"", colour, data, CRect()};
    if (index == -1 || count == 0) {
        m_items.push_back(std::move(item));
    } else {
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    return static_cast<int>(m_items.size()) - 1;
}

// The list is closed even when the index is rejected, because the close comes before the bounds
// check.
BOOL MComboBox::DeleteItem(int index) {
    ClosePopupForChange();
    std::lock_guard guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    m_items.erase(m_items.begin() + index);
    return 1;
}

void MComboBox::DelAllItems() {
    ClosePopupForChange();
    std::lock_guard guard(m_itemLock);
    m_items.clear();
}

int MComboBox::GetItemCount() {
    std::lock_guard guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

CString MComboBox::GetItemText(int index) {
    std::lock_guard guard(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size())
               ? m_items[static_cast<size_t>(index)].text
               : CString();
}

// The lock covers only the store. The title comparison and the redraw follow after it is released.
BOOL MComboBox::SetItemText(int index, CString text) {
    ClosePopupForChange();
    {
        std::lock_guard guard(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return 0;
        }
        m_items[static_cast<size_t>(index)].text = text;
    }
    // The box shows its selected row's text: a renamed row is renamed there too.
    if (index == m_curSel) {
        SetTitle(text);
        UpdateControl(TRUE);
    }
    return 1;
}

LONG MComboBox::GetItemData(int index) {
    std::lock_guard guard(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_items.size())
               ? m_items[static_cast<size_t>(index)].data
               : 0;
}

BOOL MComboBox::SetItemData(int index, LONG data) {
    std::lock_guard guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    m_items[static_cast<size_t>(index)].data = data;
    return 1;
}

// ---- selection ----

BOOL MComboBox::SetCurSel(int index) {
    // An index of -1 clears both the selection and the shown title. The parent is not told; only
    // Choose sends the notification.
    CString text;
    {
        std::lock_guard guard(m_itemLock);
        if (index < -1 || index >= static_cast<int>(m_items.size())) {
            return 0;
        }
        if (index >= 0) {
            text = m_items[static_cast<size_t>(index)].text;
        }
    }
    m_curSel = index;
    SetTitle(text);
    UpdateControl(TRUE);
    return 1;
}

// Returns 0 both when nothing is selected and when the selected item's data is 0.
LONG MComboBox::GetCurData() {
    return m_curSel >= 0 ? GetItemData(m_curSel) : 0;
}

int MComboBox::FindData(LONG data) {
    std::lock_guard guard(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL MComboBox::SelectData(LONG data) {
    const int index = FindData(data);
    return index >= 0 ? SetCurSel(index) : 0;
}

// ---- looks ----

void MComboBox::SetBackImage(const wchar_t* file) {
    // A null name empties the file, which lets a resource set by the other overload be used.
    m_popupFile = file ? file : L"";
}

// The file is emptied because ShowDropDown uses a non-empty file before any resource.
void MComboBox::SetBackImage(UINT id, CString type) {
    m_popupFile.Empty();
    m_popupResource = id;
    m_popupResourceType = type;
}

void MComboBox::SetScrollResID(UINT vertical, UINT horizontal) {
    m_scrollV = vertical;
    m_scrollH = horizontal;
}

// These colour frames 1 (Hover) and 2 (Pressed) of the strip. Frame 0 uses the text colour and
// frame 3 m_disabledTextColor.
void MComboBox::SetTextColorEx(Color second, Color third) {
    m_hoverTextColor = second;
    m_pressedTextColor = third;
    UpdateControl(TRUE);
}

void MComboBox::SetTextColor(Color colour) {
    MControlFont::SetTextColor(colour);
    UpdateControl(TRUE);
}

// m_textRectFixed keeps this rect across later SetControlRect calls.
void MComboBox::SetTextRect(CRect rect) {
    m_textRect = rect;
    m_textRectFixed = 1;
    UpdateControl(TRUE);
}

// The rect is relative to the control, 3 pixels in from each edge: a 140×30 box gets (3, 3, 137,
// 27).
void MComboBox::ResetTextRect() {
    m_textRect = CRect(0, 0, m_rect.Width(), m_rect.Height());
    m_textRect.DeflateRect(3, 3);
    m_textRectFixed = 0;
}

void MComboBox::SetShowModeMID(int left, int top, int right, int bottom) {
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    UpdateControl(TRUE);
}

// The list was placed against the old rect, so it is closed first.
void MComboBox::SetControlRect(CRect rect) {
    ClosePopupForChange();
    m_rect = rect;
    if (!m_textRectFixed) {
        ResetTextRect();
    }
}

// A press in progress is dropped whichever way the flag goes, so a later release is not taken as a
// click.
void MComboBox::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    if (!enabled) {
        CloseDropDown();
    }
    m_pressed = 0;
    m_state = enabled ? Normal : Disabled;
}

void MComboBox::SetControlVisible(BOOL visible) {
    MControlFont::SetControlVisible(visible);
    if (!visible) {
        CloseDropDown();
    }
}

// While the list is open the Pressed frame shows whatever the pointer does. Otherwise m_state is
// clamped to the four frames.
int MComboBox::ShownFrame() const {
    return IsDropDownOpen() ? Pressed : std::clamp(m_state, 0, 3);
}

// An unchanged state does not redraw. State changes pass FALSE to UpdateControl, while the text
// and colour setters pass TRUE.
void MComboBox::SetState(int state) {
    if (state != m_state) {
        m_state = state;
        UpdateControl(FALSE);
    }
}

// m_memBitmap holds all four frames side by side, four widths wide, and is rebuilt only when
// GetUpdate() is false. Each draw then copies the frame ShownFrame picks. For example, with w =
// 140 the Hover frame is source x 140 to 280.
void MComboBox::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, w * 4, h);
        Bitmap* below = target.GetBitmap();
        Canvas c(m_memBitmap);
        const bool skin = m_image && m_image->GetImage() && m_frameWidth > 0 && m_frameHeight > 0;
        const Color colours[4] = {m_textColor, m_hoverTextColor, m_pressedTextColor,
                                  m_disabledTextColor};
        const UINT format = (m_hAlign & 3) | (m_vAlign & 0xC) | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        for (int i = 0; i < 4; ++i) {
            // Each frame starts from the target's pixels under the control, so the skin and text
            // are drawn over what lies behind it.
            if (below) {
                m_memBitmap.CopyFrom(*below, m_rect, i * w, 0);
            }
            if (skin) {
                // A skin with fewer frames reuses its last one for the higher states. With
                // m_stateCount 2, states 2 and 3 both draw frame 1.
                const int f = std::min(i, std::max(m_stateCount, 1) - 1);
                c.DrawImageNine(m_image->GetImage()->GetBitmap(), CRect(i * w, 0, (i + 1) * w, h),
                                CRect(f * m_frameWidth, 0, (f + 1) * m_frameWidth, m_frameHeight),
                                kSkinLeft, kSkinTop, kSkinRight, kSkinBottom);
            }
            if (!m_title.IsEmpty()) {
                CRect text = m_textRect;
                text.OffsetRect(i * w, 0);
                c.Save();
                // The clip keeps a long title inside its own frame's slot.
                c.IntersectClip(CRect(i * w, 0, (i + 1) * w, h));
                c.DrawText(m_title, text, GetGDIFont(), colours[i], format);
                c.Restore();
            }
        }
    }
    const int shown = ShownFrame();
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
}

// ---- input ----

BOOL MComboBox::OnControlMouseMove(UINT, CPoint pt) {
    // While a press is held the state stays Pressed. The return value says whether the pointer is
    // over the box.
    if (!m_enabled) {
        return 0;
    }
    const bool inside = m_rect.PtInRect(pt) != 0;
    if (!m_pressed) {
        SetState(inside ? Hover : Normal);
    }
    return inside;
}

BOOL MComboBox::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    m_pressed = 1;
    SetState(Pressed);
    return 1;
}

BOOL MComboBox::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool inside = m_rect.PtInRect(pt) != 0;
    // A click needs the press to start on the box and the release to land on it. It is sent to
    // OnMessage as the drop-down request, which opens the list or toggles it shut.
    const bool click = m_pressed && inside;
    m_pressed = 0;
    SetState(inside ? Hover : Normal);
    if (click) {
        OnMessage(kDropDownCode, NOTIFY_CLICKED, 0, 0);
    }
    // Cleared after the request so that the block set by a dismissing press lasts for this release
    // only.
    m_open = 0;
    return inside;
}

BOOL MComboBox::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    // A list that is still closing counts as closed here.
    CComboBoxList* list = IsDropDownOpen() ? GetPopupList() : nullptr;
    if (!list) {
        const bool opens = (modifier == KEYMOD_ALT && key == static_cast<UINT>(VK_DOWN)) ||
                           (modifier == 0 && (key == static_cast<UINT>(VK_SPACE) ||
                                              key == static_cast<UINT>(VK_RETURN)));
        // Opening needs focus, enabled and visible. Otherwise the key goes to the base class.
        if (opens && m_focused && m_enabled && m_visible) {
            return ShowDropDown();
        }
        return MControlFont::OnControlKeyDown(key, repeat, modifier);
    }
    // While the list is open only these four keys are taken. Any other key returns 0 without
    // reaching the base class.
    switch (static_cast<int>(key)) {
        case VK_ESCAPE:
            CloseDropDown();
            return 1;
        case VK_UP:
            list->MoveHover(-1);
            return 1;
        case VK_DOWN:
            list->MoveHover(1);
            return 1;
        case VK_RETURN: {
            // The hovered row comes first, then the selected one. With neither, the list closes
            // without a choice.
            const int row = list->GetHoverRow() >= 0 ? list->GetHoverRow() : list->GetSelectedRow();
            if (row >= 0) {
                Choose(row);
            } else {
                CloseDropDown();
            }
            return 1;
        }
        default:
            return 0;
    }
}

LRESULT MComboBox::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if (id == kDropDownCode && code == NOTIFY_CLICKED) {
        return ShowDropDown();
    }
    // A click arriving after CloseDropDown is dropped but still reported as handled.
    if (id == 0 && code == NOTIFY_CLICKED && lParam == CComboBoxList::kClickSource) {
        if (IsDropDownOpen()) {
            Choose(static_cast<int>(wParam));
        }
        return 1;
    }
    if (id == 0 && code == CComboBoxWnd::kClosedCode) {
        if (!m_popup) {
            return 0;
        }
        // This runs inside the pop-up's own message handling, so the pop-up is parked rather than
        // freed.
        m_retired = std::move(m_popup);
        m_closing = 0;
        // A press on the box itself dismissed the list: its release must not open it again.
        m_open = m_pressed;
        UpdateControl(FALSE);
        return 1;
    }
    return 0;
}

// SetCurSel rejects rows outside -1 … count - 1. The selection is set and the list closed before
// the parent hears, so the parent sees the new choice and a closed list.
void MComboBox::Choose(int row) {
    if (!SetCurSel(row) || row < 0) {
        return;
    }
    m_open = 0;
    CloseDropDown();
    // The parent may remove this combo box when it hears of the choice.
    const std::shared_ptr<bool> alive = m_alive;
    // If the parent deletes the box during the send, this flag makes the destructor orphan the
    // pop-up instead of destroying it.
    m_choosing = 1;
    SendMessageW(NOTIFY_CLICKED, static_cast<UINT>(row), 0);
    // Members may be touched only if the box still exists after the send.
    if (*alive) {
        m_choosing = 0;
    }
}

// ---- the pop-up ----

CComboBoxList* MComboBox::GetPopupList() const {
    return m_popup ? dynamic_cast<CComboBoxList*>(m_popup->GetList()) : nullptr;
}

// Returns an empty rect when there are no items, no paint window, or the screen conversion fails.
CRect MComboBox::PopupRect() {
    const int count = GetItemCount();
    if (count == 0 || !m_manager || !m_manager->GetPaintWnd()) {
        return CRect();
    }
    Platform& platform = Platform::Current();
    HWND owner = m_manager->GetPaintWnd();
    POINT topLeft{m_rect.left, m_rect.top};
    POINT bottomRight{m_rect.right, m_rect.bottom};
    if (!platform.ClientToScreen(owner, topLeft) || !platform.ClientToScreen(owner, bottomRight)) {
        return CRect();
    }
    const CRect anchor(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    // The list is as wide as the box and 30 pixels per row for at most 8 rows, plus 12: 3 items
    // give 102 pixels and 20 items give 252.
    const int height = CComboBoxList::kRowHeight * std::min(count, kMaxRows) + 12;
    return PlaceDropDown(anchor, anchor.Width(), height, kPopupGap, platform.GetWorkArea(owner));
}

// While a pop-up exists a request only closes it (or does nothing if it is already closing) and
// returns 0. m_open blocks the reopen after a dismissing press.
BOOL MComboBox::ShowDropDown() {
    if (m_popup) {
        CloseDropDown();
        return 0;
    }
    if (m_open || !m_enabled) {
        return 0;
    }
    const CRect rect = PopupRect();
    if (rect.IsRectEmpty()) {
        return 0;
    }
    // The previous pop-up's window is gone and this call runs outside its handling, so it can be
    // freed now.
    m_retired.reset();
    std::unique_ptr<CComboBoxWnd> popup = std::make_unique<ComboPopupWnd>(this);
    popup->SetScrollResID(m_scrollV, m_scrollH);
    if (!popup->Create(m_manager->GetPaintWnd(), L"ComboWnd", kPopupStyle, WS_EX_TOPMOST, rect)) {
        return 0;
    }
    if (!m_popupFile.IsEmpty()) {
        popup->LoadBKImage(m_popupFile);
    } else if (m_popupResource != 0) {
        popup->LoadBKImage(m_popupResource, m_popupResourceType);
    }
    auto* list = dynamic_cast<CComboBoxList*>(popup->GetList());
    // The pop-up is detached before being destroyed so it reports nothing to this box.
    if (!list) {
        popup->SetParent(nullptr);
        popup->DestroyWindow();
        return 0;
    }
    {
        // The items are copied into the list here, which is why item changes close an open list.
        std::lock_guard guard(m_itemLock);
        for (const ComboItem& item : m_items) {
            list->AddItem(item.text, item.data, item.image, item.colour);
        }
    }
    list->SetAlignment(m_hAlign, m_vAlign);
    list->SetFont(m_fontName, m_fontSize, m_fontStyle);
    list->SetSelectedRow(m_curSel);
    list->UpdateControl(TRUE);
    // The list is read out under the box's own name.
    if (AccessibleTree* tree = popup->GetPaintManager().GetAccessibleTree()) {
        const std::wstring name =
            m_manager->GetAccessibleTree()
                ? m_manager->GetAccessibleTree()->DescribeControl(*this, true).name
                : std::wstring(m_title.GetString());
        tree->SetWindowRole(AccessibleRole::Window);
        tree->SetWindowName(name);
        list->SetTitle(name.c_str());
    }
    // The pop-up is handed over only once fully set up. The redraw then shows the Pressed frame.
    m_popup = std::move(popup);
    m_closing = 0;
    m_open = 1;
    UpdateControl(FALSE);
    return 1;
}

// A second call while the list is closing does nothing. m_popup keeps ownership until kClosedCode
// arrives.
void MComboBox::CloseDropDown() {
    if (!m_popup || m_closing) {
        return;
    }
    // Hidden now, destroyed once the messages under way are handled: the close may come from
    // inside the pop-up's own input handling.
    m_closing = 1;
    m_popup->ShowWindow(SW_HIDE);
    m_popup->CloseWindow();
    UpdateControl(FALSE);
}

void MComboBox::ClosePopupForChange() {
    CloseDropDown();
}

// The box is always expandable, and expanded only while the list is open and not closing. The text
// is left unset when nothing is chosen.
void MComboBox::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::ComboBox;
    info.action = L"press";
    info.states |= kAccessibleExpandable | (IsDropDownOpen() ? kAccessibleExpanded : 0u);
    if (m_curSel >= 0) {
        info.text = std::wstring(GetItemText(m_curSel).GetString());
    }
}

int MComboBox::GetAccessibleItemCount() {
    return GetItemCount();
}

// Each row reports the box's own rect as its bounds. An item out of range gets empty text.
void MComboBox::DescribeAccessibleItem(int item, AccessibleInfo& info) {
    DescribeRow(info, GetItemText(item).GetString(), m_rect, item == m_curSel);
}

// Negative items ask for the box's own action, which is left to the base class.
BOOL MComboBox::DoAccessibleAction(int item) {
    if (item < 0) {
        return MControlFont::DoAccessibleAction(item);
    }
    if (!m_enabled || item >= GetItemCount()) {
        return 0;
    }
    // As the row's click in the open list: chosen, the list closed, the parent told.
    Choose(item);
    return 1;
}

}  // namespace Quorl
