#pragma once

#include <memory>
#include <string>

#include "quorl/core/CString.h"
#include "quorl/core/MControlFont.h"
#include "quorl/platform/NativeEdit.h"
#include "quorl/window/MWindow.h"

namespace Quorl {

class CEditWindow;

// The lists' in-place editors: white text on almost black, as the rows' own text would be
// unreadable on the native edit (COLORREF).
inline constexpr DWORD kListEditText = 0xFFFFFF;
inline constexpr DWORD kListEditBack = 0x050505;

// How an in-place edit ended.
enum class EditEnd { Enter, Escape, FocusLost };

// The list that opened the editor decides what an ending means.
class CEditWindowClient {
public:
    virtual ~CEditWindowClient() = default;
    virtual void OnEditWindowEnd(CEditWindow& editor, EditEnd how) = 0;
};

// The item editor of the lists: a native single-line edit placed over a row of its host
// window. What the user types or pastes is cleaned at the edit (control characters, NUL and
// undecodable characters are dropped, the text is cut at the limit) before anyone sees it.
// With an owner control the text is copied into the owner's title as it changes, followed by
// NOTIFY_EDITCHANGED from the owner. Enter, Escape and the loss of the focus go to the
// client; the editor never closes itself.
class CEditWindow : public MWindow, private NativeEditListener {
public:
    static constexpr int kDefaultLimit = 120;

    CEditWindow(CEditWindowClient* client, MControlFont* owner = nullptr,
                CEditWindow** slot = nullptr);
    ~CEditWindow() override;

    const wchar_t* GetWindowClassName() override { return L"EditWindow"; }
    const wchar_t* GetSuperClassName() override { return L"Edit"; }

    // The native edit over the host window (client coordinates); false when the platform
    // gives none. Creating again keeps the edit and moves it.
    BOOL Create(HWND host, CRect rect);
    BOOL IsCreated() const { return m_edit != nullptr; }
    HWND GetHost() const { return m_host; }

    // Places the editor, gives it the text with the caret at its end, shows it and focuses it.
    void Open(CRect rect, const CString& text);
    void Hide();
    bool IsOpen() const;
    bool HasFocus() const;
    CString GetText() const;
    void SetText(const CString& text);
    CRect GetRect() const;

    // Take effect at once on a created editor and on later ones.
    void SetLimitText(int limit);
    int GetLimitText() const { return m_limit; }
    void SetPassword(BOOL on, wchar_t ch);
    void SetReadOnly(BOOL on);
    void SetNumberOnly(BOOL on);
    // COLORREF; background kDefaultColour keeps the platform's colours.
    void SetColours(DWORD text, DWORD background);
    void SetEditFont(const CString& face, int pixelSize, BOOL bold, BOOL italic);
    void SetAlignment(EditAlign align) { m_align = align; }

    // The native edit (tests type into it).
    NativeEdit* GetNativeEdit() const { return m_edit.get(); }

    // What may reach the owner of a typed or pasted text.
    static std::wstring Clean(const std::wstring& text, int limit);

private:
    void OnEditChanged() override;
    void OnEditKillFocus() override;
    void OnEditEnter() override;
    void OnEditEscape() override;
    void ApplySettings();

    CEditWindowClient* m_client;
    MControlFont* m_owner;
    CEditWindow** m_slot;
    HWND m_host = nullptr;
    std::unique_ptr<NativeEdit> m_edit;
    BOOL m_initialised = 0;
    BOOL m_password = 0;
    wchar_t m_passwordChar = 0x25CF;
    BOOL m_readOnly = 0;
    BOOL m_numberOnly = 0;
    int m_limit = kDefaultLimit;
    DWORD m_background = NativeEdit::kDefaultColour;
    DWORD m_textColour = NativeEdit::kDefaultColour;
    CString m_face;
    int m_fontSize = 0;
    BOOL m_bold = 0;
    BOOL m_italic = 0;
    EditAlign m_align = EditAlign::Left;
    bool m_cleaning = false;
};

}  // namespace Quorl
