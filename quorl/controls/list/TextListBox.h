#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "quorl/controls/list/CEditWindow.h"
#include "quorl/controls/list/EditingPanel.h"

namespace Quorl {

struct ImgResInfo;
class MImageList;

// What DListBox and MListBox share: rows of text of one height, drawn from the panel's
// vertical scroll position, a hover and a current row filled with the selection colour, and
// renaming a row in place with a CEditWindow over it. Changing the items closes an open edit
// first (committed).
class TextListBox : public EditingPanel {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    int GetAccessibleItemCount() override;
    void DescribeAccessibleItem(int item, AccessibleInfo& info) override;
    BOOL DoAccessibleAction(int item) override;
    BOOL HasAccessibleChildren() override { return 0; }
    struct Item {
        CString text;
        LONG data = 0;
        int flag = 0;
        CRect rect;  // where it was last drawn
    };

    TextListBox(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~TextListBox() override;

    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL DrawSubControls(Canvas& target, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;
    // With the focus and no edit open: Up/Down, Home/End move the current row; Enter and Space
    // notify 2 for it, as a click on the row does.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    // A dragged bar moves the rows: an open edit closes (committed) first.
    LONG OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    // ---- items ----
    int AddString(const wchar_t* text, int flag = 0);
    int AddString(const wchar_t* text, LONG data, int flag);
    // position -1 appends, 0 … count - 1 inserts before that row, else -1. Returns count - 1.
    int InsertString(int position, const wchar_t* text, int flag, LONG data);
    BOOL DeleteItem(int row);
    void DeleteAllItems();
    BOOL SwapItem(int a, int b);
    int GetItemCount();
    CString GetItemText(int row);
    LONG GetItemData(int row);
    BOOL SetItemData(int row, LONG data);
    BOOL ModifyItemString(int row, const wchar_t* text);
    int FindString(const wchar_t* text);
    int FindItemData(LONG data);
    // The row's rect on the host as it is drawn now; empty for a bad row.
    CRect GetItemRect(int row);

    // ---- selection ----
    int GetCurSel() const { return m_current; }
    // -1 … count - 1, else 0; 1 (and a repaint when it changed) otherwise.
    BOOL SetCurSel(int row);
    int SetCurData(LONG data);
    LONG GetCurData();
    int GetHoverRow() const { return m_hover; }
    int GetFirstVisibleRow() const { return m_firstVisible; }
    int GetLastVisibleRow() const { return m_lastVisible; }
    int RowAt(CPoint pt);

    // ---- looks ----
    void SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }
    void SetSelectColor(Color colour);
    void SetTextColor(Color colour) override;
    void SetImageList(MImageList* list) { m_imageList = list; }
    // A strip of four frames from the skin folder; 0 when it cannot be loaded.
    BOOL SetEditImage(const wchar_t* file, int frames);
    int GetEditImageFrameWidth() const { return m_editFrameWidth; }

    // ---- renaming in place ----
    void EnableShowEdit(BOOL enable) { m_showEdit = enable ? 1 : 0; }
    BOOL IsShowEdit() const { return m_showEdit; }
    // Opens the editor over the row; 0 when renaming is off, the row is bad or no editor can
    // be made.
    BOOL ShowEdit(int row);
    // Closes an open edit; with commit the row takes a changed text and the parent hears
    // NOTIFY_EDITEND (lParam = the row).
    void CloseEdit(bool commit);
    int GetEditRow() const { return m_editRow; }
    CEditWindow* GetEditWindow() const { return m_editor; }
    // Where the editor goes over the row, in host client coordinates.
    CRect EditRectFor(int row);

protected:
    void OnEditWindowEnd(CEditWindow& editor, EditEnd how) override;
    void EndEditOnLeaving() override { CloseEdit(true); }
    // Called once an edit opened.
    virtual void OnEditOpened(int) {}
    void UpdateRange();
    bool BarShown() const;
    bool ValidRow(int row);
    // An edit is closed (committed) before the items change under it.
    void BeforeItemsChange();

    std::recursive_mutex m_itemLock;
    std::vector<std::unique_ptr<Item>> m_items;
    int m_hover = -1;
    int m_current = -1;
    int m_editRow = -1;
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    int m_itemHeight = 36;
    int m_wheelSteps = 10;
    // How far the editor stands in from the row's sides.
    int m_editInsetLeft = 6;
    int m_editInsetRight = 6;
    Color m_selectColor;
    BOOL m_showEdit = 0;
    ImgResInfo* m_editImage = nullptr;
    int m_editFrameWidth = 0;
    MImageList* m_imageList = nullptr;
};

}  // namespace Quorl
