/*
 * Wraps a platform native edit made on the paint window of the owner's control and relays its
 * events to the owner. Create replaces any earlier native edit, and Apply configures it and marks
 * it ready; only after that are typed changes copied to the owner and announced. m_settingText
 * ignores the echo of SetText, and m_hiding keeps a focus loss caused by hiding or teardown from
 * ending the session. Enter, Escape, Tab and focus loss all end through EndEditing.
 */
#include "quorl/controls/edit/CEditWnd.h"

#include "quorl/core/ControlNotify.h"
#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"

namespace Quorl {

CEditWnd::CEditWnd(EditOwner& owner) : m_owner(owner) {}

CEditWnd::~CEditWnd() {
    // The native edit may report its own hiding on the way out; nobody listens any more.
    m_hiding = true;
    m_native.reset();
}

bool CEditWnd::Create(const NativeEditStyle& style) {
    MControl* control = m_owner.EditControl();
    PaintManager* manager = control ? control->GetManager() : nullptr;
    HWND host = manager ? manager->GetPaintWnd() : nullptr;
    if (!host) {
        return false;
    }
    // The old native edit is dropped with m_hiding set, so a focus loss it reports while going
    // away does not end the session.
    m_hiding = true;
    m_native.reset();
    m_hiding = false;
    m_style = style;
    // Until Apply runs, change reports from the new native edit are ignored.
    m_initialised = false;
    m_native = Platform::Current().CreateNativeEdit(host, style, this);
    return m_native != nullptr;
}

void CEditWnd::Apply(const EditWndOptions& o) {
    if (!m_native) {
        return;
    }
    m_native->SetFont(o.fontFace, o.fontSize, o.bold, o.italic);
    m_native->SetColours(o.textColour, o.backColour);
    m_native->SetLimit(o.limit);
    m_native->SetPasswordChar(o.passwordChar);
    m_native->SetReadOnly(o.readOnly);
    m_native->SetDigitsOnly(o.digitsOnly);
    m_native->SetAcceptChars(o.acceptChars);
    m_native->SetEnabled(o.enabled);
    m_initialised = true;
}

void CEditWnd::SetText(const std::wstring& text) {
    if (m_native) {
        m_settingText = true;
        m_native->SetText(text);
        m_settingText = false;
    }
}

std::wstring CEditWnd::GetText() const {
    return m_native ? m_native->GetText() : std::wstring();
}

void CEditWnd::SetRect(const CRect& rect) {
    if (m_native) {
        m_native->SetRect(rect);
    }
}

CRect CEditWnd::GetRect() const {
    return m_native ? m_native->GetRect() : CRect();
}

void CEditWnd::Show() {
    if (m_native) {
        m_native->Show(true);
    }
}

void CEditWnd::Hide() {
    if (!m_native) {
        return;
    }
    // Focus is read before hiding, because hiding moves it.
    const bool hadFocus = m_native->HasFocus();
    m_hiding = true;
    m_native->Show(false);
    m_hiding = false;
    // The keyboard goes back to the window's own controls.
    MControl* control = m_owner.EditControl();
    PaintManager* manager = control ? control->GetManager() : nullptr;
    if (hadFocus && manager && manager->GetPaintWnd()) {
        Platform::Current().SetFocus(manager->GetPaintWnd());
    }
}

bool CEditWnd::IsVisible() const {
    return m_native && m_native->IsVisible();
}

void CEditWnd::Focus() {
    if (m_native) {
        m_native->Focus();
    }
}

bool CEditWnd::HasFocus() const {
    return m_native && m_native->HasFocus();
}

void CEditWnd::SetSelection(int start, int end) {
    if (m_native) {
        m_native->SetSelection(start, end);
    }
}

void CEditWnd::OnEditChanged() {
    if (!m_initialised || m_settingText || !m_native) {
        return;
    }
    const std::wstring text = m_native->GetText();
    const CString title = m_owner.GetTitleEx();
    // When the text already equals the owner's title, the owner is left untouched and nothing is
    // sent.
    if (text == static_cast<const std::wstring&>(title)) {
        return;
    }
    m_owner.SetEditText(text.c_str());
    if (MControl* control = m_owner.EditControl()) {
        // The notification last: its receiver may remove the control.
        control->UpdateControl(TRUE);
        control->SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
    }
}

void CEditWnd::OnEditKillFocus() {
    // Ends the session only for a real focus loss, not one caused by Hide and not once the editor
    // is hidden.
    if (!m_hiding && IsVisible()) {
        EndEditing(m_owner, false, false);
    }
}

void CEditWnd::OnEditEnter() {
    EndEditing(m_owner, false, false);
}

void CEditWnd::OnEditEscape() {
    // Escape first puts back the text the session opened with, then ends the session.
    m_owner.RestoreOpeningText();
    EndEditing(m_owner, false, false);
}

void CEditWnd::OnEditTab(bool backwards) {
    // Tab is the only end that passes true, together with the direction.
    EndEditing(m_owner, true, backwards);
}

}  // namespace Quorl
