#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "quorl/controls/container/MPanel.h"
#include "quorl/device/WorkerRepaint.h"

namespace Quorl {

// The button map over the mouse picture: per button a dot, a leader line and a label box with
// its name. Points are picture coordinates, multiplied by the scale when drawn. Direction 1
// puts the dot on the first point and the label right of the second; any other direction puts
// the dot on the second point and the label left of the first. The items may be changed from
// any thread; labels exist for hit tests only once drawn.
class MouseCtrl : public MPanel {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    int GetAccessibleItemCount() override;
    void DescribeAccessibleItem(int item, AccessibleInfo& info) override;
    BOOL DoAccessibleAction(int item) override;
    struct Item {
        CString name;
        int keyValue = 0;
        int direction = 0;
        CPoint first;
        CPoint second;
        CRect label;  // relative to the control, set when drawn
    };

    MouseCtrl(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"MouseCtrl"; }
    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL DrawSubControls(Canvas&, CRect) override { return 0; }
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    int AddItem(const CString& text, int keyValue, int direction, CPoint first, CPoint second);
    void DeleteAllItems();
    void SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    int GetHoverItem() const { return m_hovered; }
    int GetItemCount() const;
    int GetItemKeyValue(int index) const;
    void SetItemText(int index, const CString& text);
    void SetScaleValue(float scale);
    // The label rectangle as last drawn, relative to the control (empty before).
    CRect GetItemLabelRect(int index) const;
    // The same on the host window.
    CRect LabelOnHost(int item) const;
    // Where the label goes for an item at this scale, relative to the control.
    static CRect LabelRect(const Item& item, float scale);
    // Where the dot is centred.
    static CPoint DotCentre(const Item& item, float scale);

private:
    int HitTest(CPoint local) const;

    mutable std::mutex m_itemLock;
    std::vector<std::unique_ptr<Item>> m_items;
    std::atomic<int> m_hovered{-1};
    std::atomic<int> m_selected{-1};
    WorkerRepaint m_repaint;
    float m_scale = 1.0f;
    bool m_pressedOnItem = false;
};

}  // namespace Quorl
