#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quorl/controls/list/CEditWindow.h"
#include "quorl/controls/list/EditingPanel.h"

namespace Quorl {

class MImageList;

// One step of a macro. A down step and its up step share a time stamp.
struct RecordItem {
    static constexpr int kDelay = 1;
    static constexpr int kKeyDown = 2;
    static constexpr int kKeyUp = 3;
    static constexpr int kButtonDown = 4;
    static constexpr int kButtonUp = 5;

    CString text;
    int type = 0;
    int value = 0;
    int stamp = 0;
    CRect rect;  // on the host, as last drawn
};

// The steps of one macro: numbered rows (from 0) with a type icon (the control's skin image),
// the text and a "more" button. The rows sharing the selected item's time stamp are filled.
// Notifications: 1 with the selection on a press, 9 on a release over the "more" button and 2
// elsewhere on a row, 5 with the row on a right release over a row. With the focus, Up/Down and
// Home/End press a row (brought into view), Enter and Space notify 2 for the selected row and
// the Menu key or Shift+F10 notify 9.
// With editing enabled, a double click (or ShowEdit) opens an empty editor over the selected
// row's text and notifies 30; the owner fills it with SetEditText. Ending the edit (Enter, the
// focus lost, a press on another row) notifies 29 with the row as lParam while GetEditText
// still gives the text; Escape ends it without 29.
class CRecordList : public EditingPanel {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    int GetAccessibleItemCount() override;
    void DescribeAccessibleItem(int item, AccessibleInfo& info) override;
    BOOL DoAccessibleAction(int item) override;
    CRecordList(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~CRecordList() override;

    const wchar_t* GetClassNameW() override { return L"CRecordList"; }
    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL DrawSubControls(Canvas& target, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;

    int AddString(const CString& text, int type, int value, int stamp);
    // index −1 (or an empty list) appends, 0 … count inserts before index; else −1.
    int InsertString(int index, const CString& text, int type, int value, int stamp);
    BOOL DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const { return m_selected; }
    void SetCurSel(int index);
    int GetHoverItem() const { return m_hovered; }
    void SetItemHeight(int height);
    void SetScaleValue(float scale);
    BOOL SetMoreImage(const wchar_t* file, int frames);
    std::vector<RecordItem> GetRecordItems() const;
    BOOL GetRecordInfo(int index, CString& text, int& type, int& value, int& stamp) const;
    BOOL SetRecordInfo(int index, const CString& text, int type, int value, int stamp);
    // Every item with this stamp and type takes the text and value.
    void SetRecordInfo(int stamp, int type, const CString& text, int value);
    int GetRecrodTimeStamp(int index) const;
    void SetTimeStampSelect(int stamp);
    int GetTimeStampSelect() const { return m_stampSelect; }
    BOOL SwapItem(int i, int j);
    // Walking back from the end, every item of the type with value key gets the stamp, up to
    // and including the matching down item of an up type.
    void UpdateTimeStamp(int type, int key, int stamp);
    BOOL UpdateDelayTime(int stamp);
    void DeleteTimeStamp(int stamp);
    void MoveTop(int index);
    void MoveBottom(int index);
    int GetFirstVisible() const { return m_first; }
    int GetLastVisible() const { return m_last; }
    // The row's "more" button on the host as last drawn (empty when not drawn).
    CRect GetMoreRect(int index) const;

    void SetImageList(MImageList* list) { m_imageList = list; }
    // What assistive technology calls a row, from its text (each time it asks, so that a
    // language switch shows); the text itself without one.
    void SetAccessibleRowName(std::function<std::wstring(const std::wstring& text)> name) {
        m_rowName = std::move(name);
    }
    MImageList* GetImageList() const { return m_imageList; }

    // ---- editing a step in place ----
    void EnableShowEdit(BOOL enable) { m_showEdit = enable ? 1 : 0; }
    // Opens the editor, emptied, over the selected row; 0 when editing is off, the list is
    // disabled, nothing is selected or no editor can be made.
    BOOL ShowEdit();
    // Ends an edit when the selection moved off its row, or always with force.
    void HideEdit(BOOL force);
    // The caret goes after the text.
    void SetEditText(const CString& text);
    // The editor's text while it is open, else empty.
    CString GetEditText() const;
    int GetEditItem() const { return m_editing; }
    CEditWindow* GetEditWindow() const { return m_editor; }
    // Where the editor goes over a row, on the host.
    CRect EditRectFor(int index) const;

protected:
    void OnEditWindowEnd(CEditWindow& editor, EditEnd how) override;
    void EndEditOnLeaving() override { HideEdit(TRUE); }

private:
    int RowHeight() const { return static_cast<int>(m_itemHeight * m_scale); }
    int OffsetY() const;
    void UpdateRange();
    int HitTest(CPoint pt) const;
    // Selects the row (and its time stamp's) as a press does, notifying 1.
    void PressRow(int index);
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_items.size()); }

    std::function<std::wstring(const std::wstring&)> m_rowName;
    mutable std::mutex m_itemLock;
    std::vector<RecordItem> m_items;
    int m_itemHeight = 30;
    int m_hovered = -1;
    int m_selected = -1;
    int m_stampSelect = 0;
    int m_first = -1;
    int m_last = -1;
    int m_viewOffset = 0;
    float m_scale = 1.0f;
    ImgResInfo* m_more = nullptr;
    int m_moreWidth = 0;
    int m_moreHeight = 0;
    int m_moreFrames = 1;
    MImageList* m_imageList = nullptr;
    BOOL m_showEdit = 0;
    BOOL m_editFocus = 0;
    int m_editing = -1;
};

}  // namespace Quorl
