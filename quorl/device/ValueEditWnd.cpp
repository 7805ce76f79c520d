/*
 * Wraps a platform native edit as an owner control's in-place number entry and turns the edit's
 * callbacks into the owner's notifications. Create must succeed first; until then every other
 * method does nothing. m_settingText and m_hiding are raised only around the code's own SetText
 * and Show calls. This way, change or kill-focus callbacks that arrive during those calls are not
 * taken for the user typing or leaving.
 */
#include "quorl/device/ValueEditWnd.h"

#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Platform.h"

namespace Quorl {

ValueEditWnd::ValueEditWnd(MControl& owner, std::function<CString()> ownerText, DWORD textColour,
                           DWORD backColour, std::function<void()> focusLost)
    : m_owner(owner),
      m_ownerText(std::move(ownerText)),
      m_focusLost(std::move(focusLost)),
      m_textColour(textColour),
      m_backColour(backColour) {}

ValueEditWnd::~ValueEditWnd() = default;

bool ValueEditWnd::Create(HWND host, const CRect& rect, const CString& fontFace, int fontSize,
                          bool bold, bool italic, bool enabled) {
    NativeEditStyle style;
    style.align = EditAlign::Center;
    m_edit = Platform::Current().CreateNativeEdit(host, style, this);
    // On failure m_edit stays empty, IsCreated returns false and the methods below do nothing.
    if (!m_edit) {
        return false;
    }
    m_edit->SetRect(rect);
    m_edit->SetFont(fontFace.GetString(), fontSize, bold, italic);
    m_edit->SetColours(m_textColour, m_backColour);
    m_edit->SetLimit(kMaxDigits);
    m_edit->SetDigitsOnly(true);
    m_edit->SetEnabled(enabled);
    return true;
}

void ValueEditWnd::SetRect(const CRect& rect) {
    if (m_edit) {
        m_edit->SetRect(rect);
    }
}

void ValueEditWnd::Show(bool show) {
    if (m_edit) {
        // Hiding takes the focus away; that is the owner's end of editing, told by the owner.
        m_hiding = !show;
        m_edit->Show(show);
        m_hiding = false;
    }
}

bool ValueEditWnd::IsVisible() const {
    return m_edit && m_edit->IsVisible();
}

void ValueEditWnd::SetText(const CString& text) {
    if (m_edit) {
        m_settingText = true;
        m_edit->SetText(text.GetString());
        m_settingText = false;
    }
}

CString ValueEditWnd::GetText() const {
    return m_edit ? CString(m_edit->GetText().c_str()) : CString();
}

void ValueEditWnd::SelectAll() {
    if (m_edit) {
        m_edit->SetSelection(0, -1);
    }
}

void ValueEditWnd::Focus() {
    if (m_edit) {
        m_edit->Focus();
    }
}

void ValueEditWnd::SetEnabled(bool enabled) {
    if (m_edit) {
        m_edit->SetEnabled(enabled);
    }
}

void ValueEditWnd::OnEditChanged() {
    if (m_settingText || !m_edit) {
        return;
    }
    // Only text that differs from the owner's sends a notification, so retyping the owner's "120"
    // sends nothing.
    if (GetText() != m_ownerText()) {
        m_owner.SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
        m_owner.UpdateControl(TRUE);
    }
}

void ValueEditWnd::OnEditKillFocus() {
    if (m_hiding) {
        return;
    }
    // A focusLost callback takes the place of NOTIFY_EDITEND, so the owner gets one or the other.
    if (m_focusLost) {
        m_focusLost();
        return;
    }
    m_owner.SendMessageW(NOTIFY_EDITEND, 0, 0);
}

void ValueEditWnd::EndFromKey() {
    // Editing ends before the focus moves away from the edit.
    OnEditKillFocus();
    // The keys go back to the owner's window, where the focused owner still is.
    if (PaintManager* manager = m_owner.GetManager(); manager && manager->GetPaintWnd()) {
        Platform::Current().SetFocus(manager->GetPaintWnd());
    }
}

void ValueEditWnd::OnEditEnter() {
    EndFromKey();
}

void ValueEditWnd::OnEditEscape() {
    // The text is restored through SetText, so no NOTIFY_EDITCHANGED goes out and the end handler
    // sees the owner's text.
    SetText(m_ownerText());  // what was typed is dropped
    EndFromKey();
}

}  // namespace Quorl
