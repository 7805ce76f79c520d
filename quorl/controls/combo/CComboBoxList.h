#pragma once

#include <mutex>
#include <vector>

#include "quorl/controls/combo/ComboItem.h"
#include "quorl/controls/container/MPanel.h"

namespace Quorl {

// The rows of a combo box's drop-down: 30-pixel rows from the top, scrolled by the panel's
// vertical bar when they do not fit. A release on the row pressed reports NOTIFY_CLICKED with
// the row and lParam 19. The combo box also steers it from the keyboard (MoveHover).
class CComboBoxList : public MPanel {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    int GetAccessibleItemCount() override;
    void DescribeAccessibleItem(int item, AccessibleInfo& info) override;
    BOOL DoAccessibleAction(int item) override;
    BOOL HasAccessibleChildren() override { return 0; }
    static constexpr int kRowHeight = 30;
    static constexpr LONG kClickSource = 19;
    static constexpr int kWheelSteps = 6;

    CComboBoxList(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL DrawSubControls(Canvas& target, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;

    int AddItem(const wchar_t* text, LONG data, const wchar_t* image, Color colour);
    void DelAllItems();
    int GetItemCount();
    // The height all rows need.
    int GetListHeight();
    // Row text alignment (DT_* flags: h 0/1/2, v 0/4/8).
    void SetAlignment(UINT h, UINT v);
    void SetTextColor(Color colour) override;
    void SetHoverColor(Color colour) { m_hoverColor = colour; }
    void SetSelectedColor(Color colour) { m_selectedColor = colour; }

    int GetHoverRow() const { return m_hover; }
    int GetSelectedRow() const { return m_selected; }
    // The row shown as chosen when the list opens (-1 for none).
    void SetSelectedRow(int row);
    // Moves the hover row by delta (from the selected row when none), scrolled into view;
    // false without rows.
    bool MoveHover(int delta);
    // The row at a host point, -1 outside the rows.
    int RowAt(CPoint pt);
    // The row's rect on the host, as the list draws it now.
    CRect RowRect(int row);
    int GetFirstVisibleRow() const { return m_firstVisible; }
    int GetLastVisibleRow() const { return m_lastVisible; }

private:
    void UpdateRange();
    bool BarShown() const;
    void ScrollRowIntoView(int row);

    std::recursive_mutex m_itemLock;
    std::vector<ComboItem> m_items;
    int m_hover = -1;
    int m_selected = -1;
    int m_pressedRow = -1;
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    Color m_secondTextColor{0xFFB8D3EF};
    Color m_hoverColor{0xFF3F556D};
    Color m_selectedColor{0xFF3F556D};
};

}  // namespace Quorl
