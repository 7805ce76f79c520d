#pragma once

#include "quorl/controls/list/TextListBox.h"

namespace Quorl {

// The macro page's list of macro names: rows of ⌊36·scale⌋ with the name and a "more" button (the
// control's skin image, frame 2 on the selected row). A release on a row notifies 9 on its
// "more" button and 2 elsewhere; a right release notifies 5 with the row (−1 for none); a
// double click opens the name for renaming, which notifies 29 only when the name changed. With
// the focus, the Menu key or Shift+F10 notifies 9 for the current row, as its "more" button does.
class MacroList : public TextListBox {
public:
    MacroList(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"MacroList"; }
    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;

    using TextListBox::ShowEdit;
    // Renames the selected row.
    BOOL ShowEdit() { return ShowEdit(m_current); }
    // Rows are this height times the scale.
    void SetItemHeight(int height);
    void SetScaleValue(float scale);
    // The "more" button of a row on the host, as the row lies now (empty for a bad row).
    CRect GetMoreRect(int row);

protected:
    // The caret at the end of the name, once the editor has the focus.
    void OnEditOpened(int row) override;

private:
    void ApplyRowHeight();

    int m_baseItemHeight = 36;
    float m_scale = 1.0f;
};

}  // namespace Quorl
