#pragma once

#include <functional>
#include <memory>

#include "quorl/core/CString.h"
#include "quorl/core/Color.h"
#include "quorl/platform/Messages.h"
#include "quorl/platform/NativeEdit.h"

namespace Quorl {

class MControl;

// The in-place number entry of a control: a native single-line edit over the control's text
// area, centred, at most 5 digits. It tells its owner (by the owner's id) when the typed text
// differs from the owner's (26, and the owner repaints) and when it loses the focus (29).
class ValueEditWnd : public NativeEditListener {
public:
    static constexpr int kMaxDigits = 5;

    // ownerText is the text the owner shows; colours are COLORREF. focusLost ends the owner's
    // editing (taking the typed text before anyone is told); without it the edit notifies 29.
    ValueEditWnd(MControl& owner, std::function<CString()> ownerText, DWORD textColour,
                 DWORD backColour, std::function<void()> focusLost = {});
    ~ValueEditWnd() override;
    ValueEditWnd(const ValueEditWnd&) = delete;
    ValueEditWnd& operator=(const ValueEditWnd&) = delete;

    // Creates the native edit over rect (client coordinates of host); false when the platform
    // gives none.
    bool Create(HWND host, const CRect& rect, const CString& fontFace, int fontSize, bool bold,
                bool italic, bool enabled);
    bool IsCreated() const { return m_edit != nullptr; }
    void SetRect(const CRect& rect);
    void Show(bool show);
    bool IsVisible() const;
    void SetText(const CString& text);
    CString GetText() const;
    void SelectAll();
    void Focus();
    void SetEnabled(bool enabled);
    NativeEdit* GetNativeEdit() const { return m_edit.get(); }

    void OnEditChanged() override;
    void OnEditKillFocus() override;
    // Enter ends the editing as leaving it does; Escape first puts the owner's text back.
    void OnEditEnter() override;
    void OnEditEscape() override;

private:
    void EndFromKey();

    MControl& m_owner;
    std::function<CString()> m_ownerText;
    std::function<void()> m_focusLost;
    DWORD m_textColour;
    DWORD m_backColour;
    std::unique_ptr<NativeEdit> m_edit;
    // Set while the code itself writes the text, which is no typing.
    bool m_settingText = false;
    bool m_hiding = false;
};

}  // namespace Quorl
