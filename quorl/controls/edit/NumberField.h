#pragma once

#include <memory>

#include "quorl/controls/container/MPanel.h"
#include "quorl/controls/edit/CEditWnd.h"
#include "quorl/controls/edit/EditOwner.h"
#include "quorl/controls/edit/NumberRule.h"

namespace Quorl {

class CImageButton;

// What NumberEdit and NumberEdit2 share: a value field with two step buttons (ids 20 and 21)
// and a digits-only editor over its text area. The value ends clamped to the range when the
// editor closes; text that is no number leaves the previous value.
class NumberField : public MPanel, public EditOwner {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    BOOL HasAccessibleChildren() override { return 0; }
    // As digits typed into the field and then left: the value clamped to the range, 26 when
    // it differs, then 29 (the end of typing). Text that is not digits is refused.
    BOOL SetAccessibleValue(double value) override;
    BOOL SetAccessibleText(const std::wstring& text) override;
    BOOL TakesAccessibleText(const std::wstring& text) override;
    static constexpr UINT kUpId = 20;
    static constexpr UINT kDownId = 21;

    NumberField(MObject* parent, UINT id, CRect rect, BOOL visible, NumberRange range);
    ~NumberField() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;
    void SetControlTitle(const wchar_t* title) override;
    CString GetControlTitle() override;
    BOOL SetControlFocus(BOOL focus) override;
    void SetControlVisible(BOOL visible) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    CString GetEditText();
    CString GetTitleEx() override { return m_title; }
    void SetEditText(const wchar_t* text) override;
    void SetTextRect(CRect rect);
    CRect GetTextRect();
    CRect CalcTextRect(BOOL force);
    void ShowEdit();
    void HideEdit() override;
    void SetEditWindow(CEditWnd* editor) { m_editor.reset(editor); }
    CEditWnd* GetEditWindow() const { return m_editor.get(); }
    void SetEditBKColor(COLORREF colour) { m_editBack = colour; }
    COLORREF GetEditBKColor() const { return m_editBack; }
    COLORREF GetEditTextColor() const;
    void SetEditFont() { ClearGDIFont(); }
    void SetEditFont(const wchar_t* face, int size, BOOL bold, BOOL underline, BOOL italic);
    const Font& GetDefaultFont() { return GetGDIFont(); }

    // Another range than the class's own; the editor then takes as many digits as the largest
    // value has. 0 (and nothing changed) when max < min.
    BOOL SetRange(int min, int max);
    NumberRange GetRange() const { return m_range; }
    int GetValue() const { return m_lastValue; }
    int GetState() const { return m_state; }
    CImageButton* GetUpButton() const { return m_up; }
    CImageButton* GetDownButton() const { return m_down; }

    MControl* EditControl() override { return this; }
    void RestoreOpeningText() override;

protected:
    // The class's own parts.
    virtual const wchar_t* UpImage() const = 0;
    virtual const wchar_t* DownImage() const = 0;
    virtual CRect UpRect() const = 0;
    virtual CRect DownRect() const = 0;
    virtual CEditWnd* MakeEditor() = 0;
    // A step from a button click (code 2 from button 20 or 21).
    void Step(int delta);
    // What the editor's text ends as: the value of the range, 26 when it differs, then 29.
    void Commit(const std::wstring& typed);

    CRect m_textRect;
    BOOL m_customTextRect = 0;
    COLORREF m_editBack = 0x604E3A;
    int m_state = 0;
    int m_lastValue = 0;
    CImageButton* m_up = nullptr;
    CImageButton* m_down = nullptr;
    std::unique_ptr<CEditWnd> m_editor;
    int m_corner = 6;
    NumberRange m_range;
    int m_limit = 2;
    CString m_openingText;
};

}  // namespace Quorl
