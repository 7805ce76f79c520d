#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "quorl/controls/container/MPanel.h"
#include "quorl/device/WorkerRepaint.h"

namespace Quorl {

// The button list: one row per button with its name and the description of its function.
// Rows are ⌊27·s⌋ high and start every ⌊27·s + 5⌋ pixels. The items may be changed from any
// thread; row rectangles exist for hit tests only once drawn.
class MouseKeyCtrl : public MPanel {
public:
    static constexpr int kRowHeight = 27;
    // Where a row's name ends and its description begins, at scale 1: the description starts
    // inside the name's column, so a short name leaves it room; a longer one ends, with an
    // ellipsis, kNameGap before the description.
    static constexpr int kNameRight = 100;
    static constexpr int kDescriptionLeft = 90;
    static constexpr int kNameGap = 4;

    struct Item {
        CString name;
        CString description;
        int keyValue = 0;
        CRect row;  // relative to the control, set when drawn
    };

    MouseKeyCtrl(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"MouseKeyCtrl"; }
    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL DrawSubControls(Canvas&, CRect) override { return 0; }
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // With the focus, Up/Down and Home/End choose a row as a click on it does (notify 2 with
    // its index).
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;

    int AddItem(const CString& name, const CString& description, int keyValue);
    void DeleteAllItems();
    void SetSelectItem(int index);
    int GetSelectItem() const { return m_selected; }
    int GetHoverItem() const { return m_hovered; }
    int GetItemCount() const;
    int GetItemKeyValue(int index) const;
    CString GetItemKeyName(int index) const;
    CString GetItemKeyDesc(int index) const;
    void SetItemText(int index, const CString& name);
    // The first item with this key value gets the description.
    void SetItemKeyDesc(int keyValue, const CString& description);
    void SetScaleValue(float scale);
    CRect GetItemRowRect(int index) const;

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
