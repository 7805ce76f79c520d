#pragma once

#include <vector>

#include "quorl/core/MControlFont.h"

namespace Quorl {

enum TAB_TYPE { TAB_TYPE_HORIZONTAL = 0, TAB_TYPE_VERTICAL = 1 };

// One tab: its skin image (a strip of normal, hover and selected frames), where it lies, and
// the page it shows. The page is not owned unless the strip created it (CreatePanel).
struct TabItemInfo {
    BOOL visible = 1;
    ImgResInfo* image = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 3;
    CRect rect;  // host coordinates, empty while hidden
    CString text;
    UINT id = 0;
    MControl* page = nullptr;
    // A disabled item is drawn dimmed and is neither hovered nor selected by the pointer.
    BOOL enabled = 1;
    // The width asked for at insertion: a horizontal strip without a set item width uses
    // the first item's, hidden or not.
    int width = 0;
};

// A strip of tabs, horizontal (icon and text per item) or vertical (icons only). Selecting an
// item shows its page and hides the pages of all other items, and sends NOTIFY_LBUTTONDOWN
// with the new index. Notifications of its children go up unchanged.
class MTabCtrl : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    int GetAccessibleItemCount() override;
    void DescribeAccessibleItem(int item, AccessibleInfo& info) override;
    BOOL DoAccessibleAction(int item) override;
    MTabCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~MTabCtrl() override;

    const wchar_t* GetClassNameW() override { return L"MTabCtrl"; }
    void SetControlRect(CRect rect) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlEnabled(BOOL enabled) override;
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnCheckMouseResponse(UINT flags, CPoint pt) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;
    // Ctrl+PgDn and Ctrl+PgUp (which Ctrl+Tab and Ctrl+Shift+Tab become) select the next and
    // previous usable item, wrapping, with or without the focus; with it, the arrows do. The
    // selection notifies as a click on the item does. Other keys go to the shown page.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    LONG OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    // frames −1 means 3; width 0 takes the image's frame width. Returns 1.
    BOOL InsertItem(UINT id, const wchar_t* text, const wchar_t* image, MControl* page, int frames,
                    int width);
    // An index out of range is ignored.
    void DeleteItem(int index);
    // −1 selects nothing; any other index out of range changes nothing and answers −1.
    // Otherwise answers the previous selection.
    int SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null when out of range.
    TabItemInfo* GetItemInfo(int index);
    // 0 when out of range.
    UINT GetItemID(int index) const;
    BOOL SetItemText(int index, CString text);
    void SetItemVisible(int index, BOOL visible);
    BOOL GetItemVisible(int index) const;
    void SetItemEnabled(int index, BOOL enabled);
    BOOL GetItemEnabled(int index) const;
    void SetItemWidth(int preferred, int minimum, BOOL refresh);
    void SetItemHeight(int preferred, int minimum, BOOL refresh);
    void SetTabCtrlWidth(int width) { m_stripWidth = width; }
    void SetTabCtrlHeight(int height) { m_stripHeight = height; }
    int GetCtrlWidth() const { return m_stripWidth; }
    int GetCtrlHeight() const { return m_stripHeight; }
    int GetItemWidth() const { return m_itemWidth; }
    int GetItemPitch() const { return m_itemPitch; }
    void SetLeftRightPading(int left, int right);
    void SetTopBottomPading(int top, int bottom);
    void SetTabType(TAB_TYPE type) { m_type = type; }
    TAB_TYPE GetTabType() const { return m_type; }
    void SetUpdataRect(CRect rect) { m_updateRect = rect; }
    void RefreshItems();
    // "MTabLayout" only: a page owned by the strip, initialised with its manager; else null.
    MControl* CreatePanel(const wchar_t* className, UINT id, CRect rect);
    void SetTabTooltip(int index, CString text);
    void ClearTabTooltip() {}
    void EnableTooltips(BOOL enable) { m_tooltips = enable ? 1 : 0; }
    // Copies the visible item under the point; false when there is none.
    BOOL PtInTabButton(CPoint pt, TabItemInfo& item);
    int GetHoverItem() const { return m_hover; }
    int GetPrevSelectItem() const { return m_previous; }

private:
    // ±1 for a key that steps the selection, else 0.
    int PageKeyStep(UINT key, UINT modifier) const;
    BOOL SelectByStep(int step);
    int ItemAt(CPoint pt) const;
    CRect StripBand() const;
    // Shows the selected item's page and hides every other.
    void ShowSelectedPage();
    void LayoutItems(bool skipHidden, int verticalGap);
    int ComputeItemSize(int preferred, int minimum, int available) const;
    void SetHover(int index);
    void DrawItems(Canvas& canvas, int copy, CPoint origin);
    bool IsOwnChild(MControl* page);

    std::vector<TabItemInfo> m_items;
    TAB_TYPE m_type = TAB_TYPE_HORIZONTAL;
    int m_itemWidth = 0;
    int m_preferredWidth = 0, m_minimumWidth = 0;
    int m_stripHeight = 0;
    int m_itemPitch = 0;
    int m_preferredHeight = 0, m_minimumHeight = 0;
    int m_stripWidth = 0;
    int m_hover = -1;
    int m_selected = -1;
    int m_previous = -1;
    int m_leftPadding = 0, m_rightPadding = 0, m_topPadding = 0, m_bottomPadding = 0;
    BOOL m_pressed = 0;
    CRect m_updateRect;
    BOOL m_tooltips = 1;
    int m_tooltipIndex = -1;
};

}  // namespace Quorl
