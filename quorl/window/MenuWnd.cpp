/*
 * A pop-up menu window that creates MenuItem controls through its paint manager, stacks them top
 * to bottom, forwards their notifications to the owner window and, while shown, handles the
 * owner's keys. NewItem gives each item the menu's font, indent and hover colour. Any change that
 * affects layout or skin calls SetMenuPoint, which recomputes every item's rect and the window
 * height. Announce registers the key handler with KeyPopups when the window is created, and the
 * destructor and OnDestroyMessage close that registration. Key handling walks ChoosableItems, and
 * MakeCurrent moves the hot state and the focus.
 */
#include "quorl/window/MenuWnd.h"

#include <algorithm>

#include "quorl/paint/AccessibleTree.h"
#include "quorl/paint/KeyPopups.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {

MenuWnd::MenuWnd(MObject* parent) : MPopupWnd(parent) {
    m_colorKey = 0xFFFFFF;
}

MenuWnd::~MenuWnd() {
    // The registered key callback captures this, so it is closed here and in OnDestroyMessage,
    // whichever happens first.
    KeyPopups::Close(GetSafeHwnd());
}

void MenuWnd::OnDestroyMessage(HWND hwnd) {
    KeyPopups::Close(hwnd);
    MPopupWnd::OnDestroyMessage(hwnd);
}

HWND MenuWnd::Create(HWND owner, CPoint pt, UINT notifyMsg) {
    // Uses the width from the last Create, or 300 if none has been given.
    return Create(owner, pt, notifyMsg, m_width);
}

HWND MenuWnd::Create(HWND owner, CPoint pt, UINT notifyMsg, int width) {
    m_notifyMsg = notifyMsg;
    m_owner = owner;
    m_point = pt;
    // A width of 0 or less keeps the previous width, so Create(..., 0) leaves 300.
    m_width = width > 0 ? width : m_width;
    m_manager.SetBackColor(0xFFFFFF, 0xE6E6E6);
    // The window starts square at m_width by m_width; SetMenuPoint sets the real height once items
    // exist.
    return Announce(MWindow::Create(owner, L"Menu Window", WS_POPUP, WS_EX_TOPMOST,
                                    CRect(pt.x, pt.y, pt.x + m_width, pt.y + m_width)));
}

HWND MenuWnd::Create(HWND owner, CPoint pt, UINT notifyMsg, CString backImage, int flag, int frame,
                     enumBackMode mode) {
    m_notifyMsg = notifyMsg;
    m_owner = owner;
    m_point = pt;
    // The light colours stay behind in case the image is missing: titles are near-black.
    m_manager.SetBackColor(0xFFFFFF, 0xE6E6E6);
    m_manager.LoadBKImage(backImage);
    m_manager.SetBackMode(mode, frame);
    m_manager.SetLayeredWindow(flag != 0);
    return Announce(MWindow::Create(owner, L"Menu Window", WS_POPUP,
                                    WS_EX_TOPMOST | (flag ? WS_EX_LAYERED : 0),
                                    CRect(pt.x, pt.y, pt.x + m_width, pt.y + m_width)));
}

BOOL MenuWnd::SetHoverImage(CString file, int frameWidth) {
    // On failure, 0 is returned and the previous image stays in use.
    ImgResInfo* image = m_manager.GetResources().AddImgResInfo(file, 1);
    if (!image) {
        return 0;
    }
    m_hoverImage = image;
    m_hoverFrameWidth = frameWidth;
    // Relaying out pushes the new image to every existing item; items added later get it from
    // their own SetMenuPoint call.
    SetMenuPoint();
    return 1;
}

BOOL MenuWnd::SetItemBkImage(CString file) {
    ImgResInfo* image = m_manager.GetResources().AddImgResInfo(file, 1);
    if (!image) {
        return 0;
    }
    m_itemBkImage = image;
    SetMenuPoint();
    return 1;
}

void MenuWnd::SetHoverColor(ARGB colour) {
    m_hoverColor = colour;
    SetMenuPoint();
}

MenuItem* MenuWnd::NewItem(const CString& title, UINT id) {
    // The result is null if the created control is not a MenuItem, and callers then add nothing.
    auto* item = dynamic_cast<MenuItem*>(
        m_manager.CreateControl(1, this, L"MenuItem", id, CRect(), title, 1, 1));
    if (item) {
        item->SetFont(m_fontName, m_fontSize, m_fontStyle);
        item->SetTextIndent(m_textIndent);
        item->SetHoverColor(m_hoverColor);
    }
    return item;
}

MenuItem* MenuWnd::Item(UINT id) {
    return dynamic_cast<MenuItem*>(m_manager.GetControl(id));
}

int MenuWnd::AddMenu(CString title, UINT id, CString iconFile, int, int) {
    if (MenuItem* item = NewItem(title, id)) {
        if (!iconFile.IsEmpty()) {
            item->SetImage(iconFile, 4);
        }
        SetMenuPoint();
    }
    return -1;
}

int MenuWnd::AddMenu(CString title, UINT id, int iconResourceId, int, int) {
    if (MenuItem* item = NewItem(title, id)) {
        if (iconResourceId != -1) {
            item->SetImage(static_cast<UINT>(iconResourceId), L"PNG", 4);
        }
        SetMenuPoint();
    }
    return -1;
}

int MenuWnd::AddSeparator(UINT id, CString image) {
    if (MenuItem* item = NewItem(CString(), id)) {
        item->SetSeparator(TRUE);
        item->SetImageCount(1);
        if (!image.IsEmpty()) {
            item->SetBkImage(m_manager.GetResources().AddImgResInfo(image, 1));
        }
        SetMenuPoint();
    }
    return -1;
}

// Title, enabled state and check leave the heights unchanged, so only SetItemVisible relays out.
void MenuWnd::SetItemTitle(UINT id, CString title) {
    if (MenuItem* item = Item(id)) {
        item->SetTitle(title);
    }
}

void MenuWnd::SetItemVisible(UINT id, BOOL visible) {
    if (MenuItem* item = Item(id)) {
        item->SetVisible(visible);
        SetMenuPoint();
    }
}

void MenuWnd::SetItemEnable(UINT id, BOOL enabled) {
    if (MenuItem* item = Item(id)) {
        item->SetEnabled(enabled);
    }
}

void MenuWnd::SetItemCheck(UINT id, BOOL check) {
    if (MenuItem* item = Item(id)) {
        item->SetCheck(check);
    }
}

void MenuWnd::SetMenuPoint() {
    // A margin of 0 or less falls back to 2. With top 6, height 25 and item, separator, item: the
    // first item is 6..31, the separator line is row 32, y becomes 35, the second item is 35..60,
    // and the window is 66 high.
    int y = m_topMargin > 0 ? m_topMargin : 2;
    for (MControl* c : m_manager.GetControls()) {
        auto* item = dynamic_cast<MenuItem*>(c);
        if (!item) {
            continue;
        }
        if (!item->IsVisible()) {
            // A hidden item gets an empty rect and adds no height.
            item->SetControlRect(CRect());
        } else if (item->IsSeparator()) {
            item->SetControlRect(CRect(m_textIndent + 1, y + 1, m_width - 1, y + 2));
            y += 4;
        } else {
            item->SetControlRect(CRect(2, y, m_width - 2, y + m_itemHeight));
            y += m_itemHeight;
        }
        // Separators are skipped so that the image given to AddSeparator is not overwritten by
        // m_itemBkImage.
        if (!item->IsSeparator()) {
            item->SetTextIndent(m_textIndent);
            item->SetHoverColor(m_hoverColor);
            item->SetHoverImage(m_hoverImage, m_hoverFrameWidth);
            item->SetBkImage(m_itemBkImage);
        }
        item->SetUpdate(FALSE, 0);
    }
    const int height = y + (m_bottomMargin > 0 ? m_bottomMargin : 2);
    // Before the window exists, only the item rects are set.
    if (IsWindow()) {
        const CRect r = GetWindowRect();
        MoveWindow(CRect(r.left, r.top, r.left + m_width, r.top + height));
        m_manager.Invalidate();
    }
}

LONG MenuWnd::OnBaseMessage(UINT controlId, UINT code, UINT wParam, LONG) {
    if (m_owner) {
        // Every notification code is posted, with the item id as lParam; only a click also closes
        // the menu.
        Platform::Current().PostMessage(m_owner, m_notifyMsg, wParam, controlId);
    }
    if (code == NOTIFY_CLICKED) {
        Dismiss();
    }
    return 1;
}

HWND MenuWnd::Announce(HWND hwnd) {
    if (AccessibleTree* tree = m_manager.GetAccessibleTree()) {
        tree->SetWindowRole(AccessibleRole::Menu);
    }
    // The desktop gives a pop-up no keyboard: the owner's keys are the menu's while it shows.
    if (hwnd && m_owner) {
        KeyPopups::Open(m_owner, hwnd,
                        [this](UINT key, UINT modifier) { return OnMenuKey(key, modifier); });
    }
    return hwnd;
}

// Items are returned in the manager's control order, which is their creation order.
std::vector<MenuItem*> MenuWnd::ChoosableItems() {
    std::vector<MenuItem*> items;
    for (MControl* c : m_manager.GetControls()) {
        auto* item = dynamic_cast<MenuItem*>(c);
        if (item && item->IsChoosable()) {
            items.push_back(item);
        }
    }
    return items;
}

MenuItem* MenuWnd::GetCurrentItem() {
    for (MenuItem* item : ChoosableItems()) {
        // The first item found in Hover or Pressed state counts as current.
        if (item->GetState() == MenuItem::Hover || item->GetState() == MenuItem::Pressed) {
            return item;
        }
    }
    return nullptr;
}

void MenuWnd::MakeCurrent(MenuItem* item) {
    for (MenuItem* other : ChoosableItems()) {
        // Every other item loses its hot state, so an item highlighted by the pointer is cleared.
        other->SetHot(other == item);
    }
    // The menu's focus follows the keys, so that assistive technology announces the item.
    m_manager.SetFocusControl(item);
}

void MenuWnd::Dismiss() {
    ShowWindow(SW_HIDE);
    CloseWindow();
}

bool MenuWnd::OnMenuKey(UINT key, UINT modifier) {
    const std::vector<MenuItem*> items = ChoosableItems();
    MenuItem* current = GetCurrentItem();
    const auto at = std::find(items.begin(), items.end(), current);
    const int index = at == items.end() ? -1 : static_cast<int>(at - items.begin());
    const int count = static_cast<int>(items.size());
    // With any modifier, false is returned and the key goes back to the owner.
    if (modifier != 0) {
        return false;
    }
    switch (static_cast<int>(key)) {
        case VK_ESCAPE:
            Dismiss();
            return true;
        case VK_DOWN:
        case VK_UP: {
            if (count == 0) {
                // An empty menu still uses the key, so the owner does not receive it.
                return true;
            }
            const int step = key == static_cast<UINT>(VK_DOWN) ? 1 : -1;
            // From none, Down starts at the first and Up at the last.
            const int next =
                index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
            MakeCurrent(items[static_cast<size_t>(next)]);
            return true;
        }
        case VK_HOME:
        case VK_END:
            if (count > 0) {
                MakeCurrent(items[key == static_cast<UINT>(VK_HOME) ? 0 : count - 1]);
            }
            return true;
        case VK_RETURN:
        case VK_SPACE:
            // With no current item the key is still used, and the menu stays open.
            if (current) {
                current->Choose();
            }
            return true;
        default:
            return false;
    }
}

void MenuWnd::SetAccessibleName(const wchar_t* name) {
    if (AccessibleTree* tree = m_manager.GetAccessibleTree()) {
        // A null name is set as an empty name.
        tree->SetWindowName(name ? name : L"");
    }
}

}  // namespace Quorl
