#pragma once

#include <memory>
#include <string>

#include "quorl/controls/edit/EditOwner.h"
#include "quorl/platform/NativeEdit.h"

namespace Quorl {

// Everything an editor shows and enforces, set each time it opens.
struct EditWndOptions {
    int limit = 120;
    wchar_t passwordChar = 0;  // 0: the text shows
    bool readOnly = false;
    bool digitsOnly = false;
    bool acceptChars = true;
    bool enabled = true;
    DWORD textColour = NativeEdit::kDefaultColour;  // COLORREF
    DWORD backColour = NativeEdit::kDefaultColour;
    std::wstring fontFace;
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
};

// The in-place editor of an edit control: a native entry (or text view) on the host window,
// over the control's text area, shown only while the user types. Typed text is copied into
// the owner as it changes (notification 26 for the owner's id); Enter, Escape, Tab and the
// loss of the focus end the owner's editing session.
class CEditWnd : public NativeEditListener {
public:
    explicit CEditWnd(EditOwner& owner);
    ~CEditWnd() override;
    CEditWnd(const CEditWnd&) = delete;
    CEditWnd& operator=(const CEditWnd&) = delete;

    virtual const wchar_t* GetClassNameW() const { return L"EditWindow"; }

    // Makes the native edit on the owner's host window; false when there is none.
    bool Create(const NativeEditStyle& style);
    bool IsCreated() const { return m_native != nullptr; }
    const NativeEditStyle& GetStyle() const { return m_style; }
    void Apply(const EditWndOptions& options);
    // The text set here is not copied back to the owner.
    void SetText(const std::wstring& text);
    std::wstring GetText() const;
    void SetRect(const CRect& rect);
    CRect GetRect() const;
    void Show();
    // Hides without ending the session a second time through the loss of the focus.
    void Hide();
    bool IsVisible() const;
    void Focus();
    bool HasFocus() const;
    void SetSelection(int start, int end);
    // Null before Create.
    NativeEdit* GetNative() const { return m_native.get(); }

    void OnEditChanged() override;
    void OnEditKillFocus() override;
    void OnEditEnter() override;
    void OnEditEscape() override;
    void OnEditTab(bool backwards) override;
    std::vector<NativeEditMenuItem> OnEditMenu() override { return m_owner.EditMenu(); }
    void OnEditMenuCommand(int id) override { m_owner.EditMenuCommand(id); }

private:
    EditOwner& m_owner;
    NativeEditStyle m_style;
    std::unique_ptr<NativeEdit> m_native;
    bool m_initialised = false;
    bool m_settingText = false;
    bool m_hiding = false;
};

}  // namespace Quorl
