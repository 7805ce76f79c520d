/*
 * Wraps a native edit from the platform as the lists' in-place editor. Settings live in fields,
 * and ApplySettings pushes them to the native edit both when Create makes it and after each
 * setter, so they survive re-creation. Every text going in or out passes through Clean with the
 * current limit. The native edit reports changes, Enter, Escape and focus loss through the
 * listener methods. Changes are cleaned and copied into the owner's title, and the endings go to
 * the client.
 */
#include "quorl/controls/list/CEditWindow.h"

namespace Quorl {

CEditWindow::CEditWindow(CEditWindowClient* client, MControlFont* owner, CEditWindow** slot)
    : m_client(client), m_owner(owner), m_slot(slot) {}

// Drops the native edit first, then clears the slot only while it still names this editor, so a
// slot that now holds a newer editor is left alone.
CEditWindow::~CEditWindow() {
    m_edit.reset();
    if (m_slot && *m_slot == this) {
        *m_slot = nullptr;
    }
}

std::wstring CEditWindow::Clean(const std::wstring& text, int limit) {
    std::wstring kept;
    kept.reserve(text.size());
    for (wchar_t ch : text) {
        const auto c = static_cast<char32_t>(ch);
        // Control characters (NUL and line breaks of a pasted text included), what the
        // decoder could not read (U+FFFD), lone surrogates and values past Unicode.
        if (c < 0x20 || c == 0x7F || c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            continue;
        }
        kept += ch;
    }
    // A limit of 0 means no cut. The cut counts wchar_t units, so "abcdef" with limit 3 gives
    // "abc".
    if (limit > 0 && static_cast<int>(kept.size()) > limit) {
        kept.resize(static_cast<size_t>(limit));
    }
    return kept;
}

BOOL CEditWindow::Create(HWND host, CRect rect) {
    // On the same host the native edit is kept and only moved, so an alignment set after creation
    // does not reach it.
    if (m_edit && host == m_host) {
        m_edit->SetRect(rect);
        return 1;
    }
    if (!host || !Platform::Current().IsWindow(host)) {
        return 0;
    }
    NativeEditStyle style;
    style.align = m_align;
    std::unique_ptr<NativeEdit> edit = Platform::Current().CreateNativeEdit(host, style, this);
    if (!edit) {
        return 0;
    }
    // A different host replaces any earlier native edit, and the unique_ptr destroys the old one.
    m_edit = std::move(edit);
    m_host = host;
    m_parent = host;
    m_initialised = 1;
    ApplySettings();
    m_edit->SetRect(rect);
    return 1;
}

void CEditWindow::ApplySettings() {
    if (!m_edit) {
        return;
    }
    m_edit->SetLimit(m_limit);
    m_edit->SetPasswordChar(m_password ? m_passwordChar : 0);
    m_edit->SetReadOnly(m_readOnly != 0);
    m_edit->SetDigitsOnly(m_numberOnly != 0);
    m_edit->SetColours(m_textColour, m_background);
    m_edit->SetFont(m_face.GetString(), m_fontSize, m_bold != 0, m_italic != 0);
}

void CEditWindow::Open(CRect rect, const CString& text) {
    if (!m_edit) {
        return;
    }
    m_edit->SetRect(rect);
    SetText(text);
    m_edit->Show(true);
    // A selection that starts at the text length leaves the caret at the end, at 9 for "Profile
    // 2".
    m_edit->SetSelection(static_cast<int>(m_edit->GetText().size()), -1);
    m_edit->Focus();
}

void CEditWindow::Hide() {
    if (m_edit) {
        m_edit->Show(false);
    }
}

bool CEditWindow::IsOpen() const {
    return m_edit && m_edit->IsVisible();
}

bool CEditWindow::HasFocus() const {
    return m_edit && m_edit->HasFocus();
}

CString CEditWindow::GetText() const {
    return m_edit ? CString(Clean(m_edit->GetText(), m_limit).c_str()) : CString();
}

void CEditWindow::SetText(const CString& text) {
    if (m_edit) {
        m_edit->SetText(Clean(text.GetString(), m_limit));
    }
}

CRect CEditWindow::GetRect() const {
    return m_edit ? m_edit->GetRect() : CRect();
}

void CEditWindow::SetLimitText(int limit) {
    // Negative limits become 0, which Clean treats as no limit.
    m_limit = limit < 0 ? 0 : limit;
    if (m_edit) {
        m_edit->SetLimit(m_limit);
    }
}

void CEditWindow::SetPassword(BOOL on, wchar_t ch) {
    m_password = on ? 1 : 0;
    // A zero character keeps the previous mask character; with the mask off, the edit is given 0.
    if (ch != 0) {
        m_passwordChar = ch;
    }
    ApplySettings();
}

void CEditWindow::SetReadOnly(BOOL on) {
    m_readOnly = on ? 1 : 0;
    ApplySettings();
}

void CEditWindow::SetNumberOnly(BOOL on) {
    m_numberOnly = on ? 1 : 0;
    ApplySettings();
}

void CEditWindow::SetColours(DWORD text, DWORD background) {
    m_textColour = text;
    m_background = background;
    ApplySettings();
}

void CEditWindow::SetEditFont(const CString& face, int pixelSize, BOOL bold, BOOL italic) {
    m_face = face;
    m_fontSize = pixelSize;
    m_bold = bold;
    m_italic = italic;
    ApplySettings();
}

void CEditWindow::OnEditChanged() {
    // m_cleaning makes a change notification raised while the cleaned text is being put back
    // return at once.
    if (!m_edit || m_cleaning) {
        return;
    }
    const std::wstring raw = m_edit->GetText();
    const std::wstring clean = Clean(raw, m_limit);
    if (clean != raw) {
        // Put back what may stay: the owner never sees the dropped characters.
        m_cleaning = true;
        m_edit->SetText(clean);
        m_edit->SetSelection(static_cast<int>(clean.size()), -1);
        m_cleaning = false;
    }
    // The owner is updated and notified only when its title differs from the cleaned text, so a
    // change that leaves the text as it was sends nothing.
    if (m_owner && m_owner->GetTitle() != CString(clean.c_str())) {
        m_owner->SetTitle(clean.c_str());
        m_owner->SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
        m_owner->UpdateControl(TRUE);
    }
}

void CEditWindow::OnEditKillFocus() {
    // Each ending is only reported to the client; without a client the editor stays open.
    if (m_client) {
        m_client->OnEditWindowEnd(*this, EditEnd::FocusLost);
    }
}

void CEditWindow::OnEditEnter() {
    if (m_client) {
        m_client->OnEditWindowEnd(*this, EditEnd::Enter);
    }
}

void CEditWindow::OnEditEscape() {
    if (m_client) {
        m_client->OnEditWindowEnd(*this, EditEnd::Escape);
    }
}

}  // namespace Quorl
