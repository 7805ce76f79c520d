#pragma once

#include <memory>

#include "quorl/controls/edit/CEditWnd.h"
#include "quorl/controls/edit/EditOwner.h"
#include "quorl/core/MControlFont.h"

namespace Quorl {

struct ImgResInfo;

// A text field: drawn from its four-frame skin (normal, hover, editing, disabled) with its
// text or a grey hint, and an optional icon; a native editor over the text area takes the
// typing while the field has the focus. The title is the committed value; the constructor's
// text is the hint.
class MEdit : public MControlFont, public EditOwner {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    // As the text typed (cut at the limit) and the field then left: 26 when the text differs,
    // then 29. Refused while read only or disabled, and for what typing cannot give (other
    // than digits in a number field, a line break on one line).
    BOOL SetAccessibleText(const std::wstring& text) override;
    BOOL TakesAccessibleText(const std::wstring& text) override;
    static constexpr DWORD kNoEditColour = 0xFFFFFFFF;

    MEdit(MObject* parent, UINT id, CRect rect, const wchar_t* hint, BOOL visible, BOOL enabled);
    ~MEdit() override;

    const wchar_t* GetClassNameW() override { return L"MEdit"; }
    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlTitle(const wchar_t* title) override;
    // Closes the editor first, so the title is the committed text.
    CString GetControlTitle() override;
    BOOL SetControlFocus(BOOL focus) override;
    void SetControlEnabled(BOOL enabled) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;

    // The live text while the editor is open, else the title; the editor stays open.
    CString GetEditText();
    CString GetTitleEx() override { return m_title; }
    void SetEditText(const wchar_t* text) override;
    void SetTipInfo(const wchar_t* hint) { m_hint = hint ? hint : L""; }
    CString GetTipInfo() const { return m_hint; }
    BOOL SetIconImage(const wchar_t* file, int frames);
    void SetTextRect(CRect rect);
    CRect GetTextRect();
    CRect CalcTextRect(BOOL force);
    CRect GetIconRect() const { return m_iconRect; }
    BOOL IsEditFocused() const;
    void ShowEdit();
    void HideEdit() override;
    void SetEditWindow(CEditWnd* editor) { m_editor.reset(editor); }
    CEditWnd* GetEditWindow() const { return m_editor.get(); }

    void EnablePassWord(BOOL on) { m_password = on ? 1 : 0; }
    BOOL IsPassWordMode() const { return m_password; }
    void EnableMultLine(BOOL on) { m_multiLine = on ? 1 : 0; }
    BOOL IsMultLineMode() const { return m_multiLine; }
    void SetReadOnly(BOOL on) { m_readOnly = on ? 1 : 0; }
    BOOL IsReadOnly() const { return m_readOnly; }
    void SetNumberOnly(BOOL on) { m_numberOnly = on ? 1 : 0; }
    BOOL IsNumberOnly() const { return m_numberOnly; }
    void EnableCharMessage(BOOL on) { m_charMessages = on ? 1 : 0; }
    BOOL GetCharMessage() const { return m_charMessages; }
    // Negative limits count as none typed at all (0).
    void SetLimitText(int limit) { m_limit = limit < 0 ? 0 : limit; }
    int GetLimitText() const { return m_limit; }
    void SetPassWordChar(wchar_t ch) { m_passwordChar = ch; }
    wchar_t GetPassWordChar() const { return m_passwordChar; }
    void SetEditBKColor(COLORREF colour) { m_editBack = colour; }
    COLORREF GetEditBKColor() const { return m_editBack; }
    COLORREF GetEditTextColor() const;
    int GetState() const { return m_state; }
    int GetIconState() const { return m_iconState; }

    MControl* EditControl() override { return this; }
    bool AcceptsChars() const override { return m_charMessages != 0; }
    void RestoreOpeningText() override;

protected:
    // The editor's settings from the field's.
    EditWndOptions EditorOptions();
    bool OverIcon(CPoint pt) const;
    void PlaceIcon();

    CString m_hint;
    BOOL m_password = 0;
    BOOL m_multiLine = 0;
    BOOL m_readOnly = 0;
    BOOL m_numberOnly = 0;
    BOOL m_charMessages = 1;
    int m_limit = 120;
    // A black circle: the code the original fields named is that in a Chinese code page.
    wchar_t m_passwordChar = 0x25CF;
    COLORREF m_editBack = 0x222527;
    int m_state = 0;
    int m_corner = 10;
    ImgResInfo* m_icon = nullptr;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_iconFrames = 4;
    CRect m_iconRect;
    CRect m_textRect;
    BOOL m_customTextRect = 0;
    int m_iconState = 0;
    std::unique_ptr<CEditWnd> m_editor;
    CString m_openingText;
};

}  // namespace Quorl
