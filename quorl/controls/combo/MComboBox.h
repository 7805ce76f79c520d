#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "quorl/controls/combo/ComboItem.h"
#include "quorl/core/MControlFont.h"

namespace Quorl {

class CComboBoxList;
class CComboBoxWnd;

// The drop-down selector: a push button from a four-frame skin strip showing the chosen item's
// text. A click opens a pop-up list of the items (CComboBoxWnd) two pixels below it, or above
// it where the screen has no room below; choosing a row selects it and notifies the parent
// with NOTIFY_CLICKED (wParam = the row). Escape, a press outside the list and a click on the
// box close the list without a choice. While the list is open Up, Down and Enter choose from
// the keyboard (the list's pop-up never takes the keyboard).
class MComboBox : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    int GetAccessibleItemCount() override;
    void DescribeAccessibleItem(int item, AccessibleInfo& info) override;
    BOOL DoAccessibleAction(int item) override;
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
    static constexpr UINT kDropDownCode = 9;
    static constexpr int kMaxRows = 8;
    static constexpr int kPopupGap = 2;

    MComboBox(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~MComboBox() override;

    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    void SetControlVisible(BOOL visible) override;
    void SetTextColor(Color colour) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // Closed and focused, Alt+Down, Space and Enter open the list; open, the arrows move its
    // hover row, Enter chooses it and Escape closes it without a choice.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    // (9, 2): the drop-down request; (0, 2, row, 19): a row was chosen; (0, 22): the pop-up
    // is gone.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    // ---- items (each change closes an open list first) ----
    int AddItem(const wchar_t* text, LONG data = 0, const wchar_t* image = L"",
                Color colour = Color(0));
    // index -1 … count - 1, else -1; -1 (or an empty list) appends, otherwise inserts before
    // index. Returns the index of the last item.
    int InsertItem(int index, const wchar_t* text, LONG data = 0, const wchar_t* image = L"",
                   Color colour = Color(0));
    BOOL DeleteItem(int index);
    void DelAllItems();
    int GetItemCount();
    CString GetItemText(int index);
    BOOL SetItemText(int index, CString text);
    LONG GetItemData(int index);
    BOOL SetItemData(int index, LONG data);

    // ---- selection ----
    // -1 … count - 1, else 0 and nothing changed. Shows the item's text; no notification.
    BOOL SetCurSel(int index);
    int GetCurSel() const { return m_curSel; }
    LONG GetCurData();
    int FindData(LONG data);
    BOOL SelectData(LONG data);

    // ---- the pop-up ----
    void SetBackImage(const wchar_t* file);
    void SetBackImage(UINT id, CString type);
    void SetScrollResID(UINT vertical, UINT horizontal);
    // The hover and pressed frames' title colours (the normal one is the text colour).
    void SetTextColorEx(Color second, Color third);
    void SetDisabledTextColor(Color c) { m_disabledTextColor = c; }
    void SetTextRect(CRect rect);
    void ResetTextRect();
    CRect GetTextRect() const { return m_textRect; }
    void SetShowModeMID(int left, int top, int right, int bottom);

    // Opens the list (the drop-down request): 0 when there is nothing to show or no window
    // to open it from, or when the request only closed the open list.
    BOOL ShowDropDown();
    // Closes an open list without a choice.
    void CloseDropDown();
    BOOL IsDropDownOpen() const { return m_popup != nullptr && !m_closing; }
    CComboBoxWnd* GetPopup() const { return m_popup.get(); }
    CComboBoxList* GetPopupList() const;
    // The screen rect the list opens at (empty when it cannot open).
    CRect PopupRect();
    int GetState() const { return m_state; }
    // The frame drawn now.
    int GetShownFrame() const { return ShownFrame(); }

protected:
    virtual int ShownFrame() const;
    void SetState(int state);
    void Choose(int row);
    void ClosePopupForChange();

    std::recursive_mutex m_itemLock;
    std::vector<ComboItem> m_items;
    std::unique_ptr<CComboBoxWnd> m_popup;
    // A pop-up whose window is gone; freed outside its own message handling.
    std::unique_ptr<CComboBoxWnd> m_retired;
    BOOL m_closing = 0;
    // Set while the parent hears of a choice made in the pop-up.
    BOOL m_choosing = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_state = Normal;
    int m_curSel = -1;
    int m_margins[4] = {4, 4, 35, 4};
    CString m_popupFile = L"img_combobox_bkg.png";
    UINT m_popupResource = 0;
    CString m_popupResourceType = L"PNG";
    UINT m_scrollV = 0;
    UINT m_scrollH = 0;
    BOOL m_open = 0;
    BOOL m_pressed = 0;
    Color m_hoverTextColor{0xFFB8D3EF};
    Color m_pressedTextColor{0xFFB8D3EF};
    Color m_disabledTextColor{0xFF808080};
    CRect m_textRect;
    BOOL m_textRectFixed = 0;
};

}  // namespace Quorl
