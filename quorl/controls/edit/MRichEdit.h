#pragma once

#include <deque>
#include <memory>

#include "quorl/controls/container/MPanel.h"
#include "quorl/controls/edit/CEditWnd.h"
#include "quorl/controls/edit/EditOwner.h"

namespace Quorl {

// A multi-line text field with the editing operations of a text buffer: selection, clipboard,
// undo and redo, lines, and a context menu of those commands. While it has the focus a native
// text view over its text area does the typing; otherwise it draws its text itself.
class MRichEdit : public MPanel, public EditOwner {
public:
    // The context menu's command ids.
    enum Command {
        CmdUndo = 101,
        CmdCut = 102,
        CmdCopy = 103,
        CmdPaste = 104,
        CmdClear = 105,
        CmdSelectAll = 106,
        CmdRedo = 107
    };

    MRichEdit(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
              BOOL enabled);
    ~MRichEdit() override;

    const wchar_t* GetClassNameW() override { return L"MRichEdit"; }
    void DrawControl(Canvas& target, CRect clip) override;
    // A multi-line entry (its title is its text, so a label or tooltip names it), described
    // by its hint.
    void DescribeAccessible(AccessibleInfo& info) override;
    BOOL HasAccessibleChildren() override { return 0; }
    // As the text typed (cut at the limit, undoable) and the field then left: 26 when it
    // differs, then 29; refused while read only or disabled.
    BOOL SetAccessibleText(const std::wstring& text) override;
    void SetControlTitle(const wchar_t* title) override;
    BOOL SetControlFocus(BOOL focus) override;
    void SetControlEnabled(BOOL enabled) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // ---- text ----
    CString GetTitleEx() override { return m_title; }
    void SetEditText(const wchar_t* text) override;
    int GetTextLength() const { return m_title.GetLength(); }
    void AppendText(const wchar_t* text);
    // At the caret, replacing the selection, while the field is being edited.
    BOOL InsertText(const wchar_t* text) { return ReplaceSel(text); }
    BOOL ReplaceSel(const wchar_t* text);
    BOOL ReplaceSelW(const wchar_t* text) { return ReplaceSel(text); }
    CString GetTextRange(int start, int end) const;
    // Lines are separated by '\n'; out-of-range lines answer -1 or an empty text.
    int GetLineCount() const;
    int LineIndex(int line) const;
    int LineLength(int line) const;
    int LineFromChar(int index) const;
    CString GetLine(int line) const;

    // ---- selection and clipboard (while the editor is open) ----
    void GetSel(long& start, long& end) const;
    void SetSel(long start, long end);
    void SetSelAll() { SetSel(0, -1); }
    void SetSelNone();
    CString GetSelText() const;
    int GetSelectionType() const;  // 0: empty, 1: text
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    BOOL CanPaste() const;

    // ---- undo ----
    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    BOOL Undo();
    BOOL Redo();
    void EmptyUndoBuffer();
    void SetUndoLimit(int limit);

    // ---- settings (they reach the editor the next time it opens) ----
    void SetReadOnly(BOOL on) { m_readOnly = on ? 1 : 0; }
    BOOL IsReadOnly() const { return m_readOnly; }
    void SetLimitText(int limit) { m_limit = limit < 0 ? 0 : limit; }
    int GetLimitText() const { return m_limit; }
    void SetPassword(BOOL on) { m_password = on ? 1 : 0; }
    BOOL GetPassword() const { return m_password; }
    void SetPassWordChar(wchar_t ch) { m_passwordChar = ch; }
    wchar_t GetPassWordChar() const { return m_passwordChar; }
    void SetMultiLine(BOOL on) { m_multiLine = on ? 1 : 0; }
    BOOL IsMultiLine() const { return m_multiLine; }
    void SetWordWrap(BOOL on) { m_wordWrap = on ? 1 : 0; }
    BOOL GetWordWrap() const { return m_wordWrap; }
    void SetWantReturn(BOOL on) { m_wantReturn = on ? 1 : 0; }
    BOOL IsWantReturn() const { return m_wantReturn; }
    void SetModify(BOOL modified) { m_modified = modified ? 1 : 0; }
    BOOL GetModify() const { return m_modified; }
    void SetTipInfo(const wchar_t* hint) { m_hint = hint ? hint : L""; }
    CString GetTipInfo() const { return m_hint; }
    void SetTextPadding(CRect padding);
    CRect GetTextPadding() const { return m_padding; }
    // The text area: the control's rect less the padding.
    CRect GetTextRect() const;
    COLORREF GetTextColor() const;
    void SetEditBKColor(COLORREF colour) { m_editBack = colour; }
    BOOL IsRich() const { return 0; }

    void ShowEdit();
    void HideEdit() override;
    CEditWnd* GetEditWindow() const { return m_editor.get(); }
    int GetState() const { return m_state; }

    MControl* EditControl() override { return this; }
    std::vector<NativeEditMenuItem> EditMenu() override;
    void EditMenuCommand(int id) override;

protected:
    // The text shown while not editing: the title, or the hint in grey while it is empty.
    virtual void DrawText(Canvas& c, const CRect& box, int frame);
    // Called after the editor changed the text.
    virtual void OnTextChanged() {}
    virtual bool DigitsOnly() const { return false; }
    bool EditorOpen() const { return m_editor && m_editor->IsVisible(); }
    void Remember(const CString& before);
    // Replaces the whole text; notify when the user asked for it (undo, redo).
    void PutText(const CString& text, bool undoable, bool notify);

    CString m_hint;
    BOOL m_readOnly = 0;
    int m_limit = 0;
    BOOL m_password = 0;
    wchar_t m_passwordChar = 0x25CF;
    BOOL m_multiLine = 1;
    BOOL m_wordWrap = 1;
    BOOL m_wantReturn = 1;
    BOOL m_modified = 0;
    CRect m_padding{4, 4, 4, 4};
    COLORREF m_editBack = 0x222527;
    int m_corner = 4;
    int m_state = 0;
    Color m_hintColour{0xFF808080};
    std::unique_ptr<CEditWnd> m_editor;
    std::deque<CString> m_undo;
    std::deque<CString> m_redo;
    int m_undoLimit = 100;
    bool m_restoring = false;
};

}  // namespace Quorl
