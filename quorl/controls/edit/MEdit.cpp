/*
 * Implements the text field. The title holds the committed text, and a CEditWnd made on first use
 * opens over the text area in ShowEdit and closes in HideEdit, which copies its text back into the
 * title. Focus, presses, disabling, hiding and resizing all route through those two calls. m_state
 * (0 normal, 1 hover, 2 editing, 3 disabled) picks the skin frame. DrawControl renders all four
 * state frames side by side into a memory bitmap and then copies the current one, with the icon
 * drawn over it.
 */
#include "quorl/controls/edit/MEdit.h"

#include <algorithm>

#include "quorl/core/ControlNotify.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {

const Color kHintColour(0xFFB4B4B4);
const Color kDisabledText(0xFF808080);

}  // namespace

MEdit::MEdit(MObject* parent, UINT id, CRect rect, const wchar_t* hint, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_hint(hint ? hint : L"") {
    m_tabStop = 1;
    m_textColor = Color(0xFE050505);
    m_state = enabled ? 0 : 3;
}

MEdit::~MEdit() {
    // No notifications from a control on its way out.
    if (m_editor) {
        m_editor->Hide();
    }
    m_editor.reset();
}

// RGB puts red in the low byte, so ARGB 0xFE112233 becomes 0x00332211 and the alpha byte is
// dropped.
COLORREF MEdit::GetEditTextColor() const {
    const DWORD argb = m_textColor.GetValue();
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

void MEdit::SetControlTitle(const wchar_t* title) {
    // Null or unchanged titles return early with no repaint. A created editor takes the new text
    // even while open, so code-set text replaces what is being typed.
    if (!title || m_title == title) {
        return;
    }
    m_title = title;
    if (m_editor && m_editor->IsCreated()) {
        m_editor->SetText(m_title.GetString());
    }
    UpdateControl(TRUE);
}

CString MEdit::GetControlTitle() {
    // This has a side effect: an open editor is closed, its text is committed and NOTIFY_EDITEND
    // is sent.
    HideEdit();
    return m_title;
}

CString MEdit::GetEditText() {
    if (m_editor && m_editor->IsVisible()) {
        return CString(m_editor->GetText().c_str());
    }
    return m_title;
}

void MEdit::SetEditText(const wchar_t* text) {
    if (text && m_title != text) {
        m_title = text;
    }
}

BOOL MEdit::SetIconImage(const wchar_t* file, int frames) {
    // Returns 0 with no manager, an empty name, fewer than one frame, a missing image or frames
    // under one pixel wide. For example, a 48x12 strip in 4 frames gives a 12x12 icon.
    if (!m_manager || !file || !*file || frames < 1) {
        return 0;
    }
    ImgResInfo* info = m_manager->GetResources().AddImgResInfo(file, frames);
    if (!info || !info->GetImage() || info->GetImage()->Width() / frames <= 0 ||
        info->GetImage()->Height() <= 0) {
        return 0;
    }
    m_icon = info;
    m_iconFrames = frames;
    m_iconWidth = info->GetImage()->Width() / frames;
    m_iconHeight = info->GetImage()->Height();
    PlaceIcon();
    CalcTextRect(TRUE);
    UpdateControl(TRUE);
    return 1;
}

void MEdit::PlaceIcon() {
    if (!m_icon) {
        m_iconRect = CRect();
        return;
    }
    // The icon is centred vertically, 9 pixels from the right edge. A field at (20,20,220,60) with
    // a 12x12 icon gives (199,34,211,46).
    const int top = m_rect.top + (m_rect.Height() - m_iconHeight) / 2;
    m_iconRect = CRect(m_rect.right - 9 - m_iconWidth, top, m_rect.right - 9, top + m_iconHeight);
}

void MEdit::SetTextRect(CRect rect) {
    m_textRect = rect;
    m_customTextRect = 1;
}

CRect MEdit::GetTextRect() {
    return m_customTextRect ? m_textRect : CalcTextRect(FALSE);
}

CRect MEdit::CalcTextRect(BOOL force) {
    if (m_customTextRect) {
        return m_textRect;
    }
    // Without force, a cached non-empty rect is returned as is. That is why rect and icon changes
    // pass TRUE.
    if (!m_textRect.IsRectEmpty() && !force) {
        return m_textRect;
    }
    const CRect r = m_rect;
    CRect t;
    if (m_multiLine) {
        t = CRect(r.left + 6, r.top + 5, r.right - 6, r.bottom - 5);
    } else {
        const int s = m_fontSize;
        // Sizes 10 and 12 get bands of 14 and 18, and other sizes get size plus 6. For example,
        // size 16 in (20,20,220,60) gives band 22 and top 20+(40-22)/2=29, so the rect is
        // (26,29,214,51).
        const int band = s == 10 ? 14 : s == 12 ? 18 : s + 6;
        const int top = r.top + (r.Height() - band) / 2;
        t = CRect(r.left + 6, top, r.right - 6, top + band);
    }
    if (m_icon) {
        // With an icon, the text ends 12 plus the icon width from the right. For example,
        // 220-12-12=196, which is 3 pixels left of the icon.
        t.right = r.right - 12 - m_iconWidth;
    }
    m_textRect = t;
    return t;
}

BOOL MEdit::IsEditFocused() const {
    return m_editor && m_editor->IsVisible() && m_editor->HasFocus();
}

EditWndOptions MEdit::EditorOptions() {
    EditWndOptions o;
    o.limit = m_limit;
    o.passwordChar = m_password ? m_passwordChar : 0;
    o.readOnly = m_readOnly != 0;
    o.digitsOnly = m_numberOnly != 0;
    o.acceptChars = m_charMessages != 0;
    o.enabled = m_enabled != 0;
    o.textColour = m_editBack == kNoEditColour ? NativeEdit::kDefaultColour : GetEditTextColor();
    o.backColour = m_editBack == kNoEditColour ? NativeEdit::kDefaultColour : m_editBack;
    o.fontFace = m_fontName;
    o.fontSize = m_fontSize;
    o.bold = (m_fontStyle & FontStyleBold) != 0;
    o.italic = (m_fontStyle & FontStyleItalic) != 0;
    return o;
}

void MEdit::ShowEdit() {
    // Read-only, disabled or manager-less fields never open, so no editor is made and no
    // NOTIFY_EDITBEGIN goes out.
    if (m_readOnly || !m_enabled || !m_manager) {
        return;
    }
    if (m_editor && m_editor->IsVisible()) {
        m_editor->Focus();  // already open: nothing else changes
        return;
    }
    NativeEditStyle style;
    // A text view cannot hide what it shows: a password is always edited on one line.
    style.multiLine = m_multiLine != 0 && !m_password;
    style.align = m_hAlign == 1   ? EditAlign::Center
                  : m_hAlign == 2 ? EditAlign::Right
                                  : EditAlign::Left;
    if (!m_editor) {
        m_editor = std::make_unique<CEditWnd>(*this);
    }
    const NativeEditStyle& had = m_editor->GetStyle();
    // The native editor is created again only when it is missing or when its line mode or
    // alignment changed, since those go through Create. The remaining settings are applied on
    // every open by Apply.
    if (!m_editor->IsCreated() || had.multiLine != style.multiLine || had.align != style.align) {
        if (!m_editor->Create(style)) {
            return;
        }
    }
    CRect area = GetTextRect();
    // Fallback for an empty text rect: 6-pixel side margins, and on one line a band of font size
    // plus 2 centred vertically. A multi-line field also loses 6 pixels at top and bottom.
    if (area.IsRectEmpty()) {
        area = m_rect;
        area.DeflateRect(6, 0);
        if (m_multiLine) {
            area.DeflateRect(0, 6);
        } else {
            const int h = m_fontSize + 2;
            area.top = m_rect.top + (m_rect.Height() - h) / 2;
            area.bottom = area.top + h;
        }
    }
    m_editor->SetRect(area);
    m_editor->Apply(EditorOptions());
    m_openingText = m_title;
    m_editor->SetText(m_title.GetString());
    m_editor->Show();
    m_editor->SetSelection(m_title.GetLength(), -1);
    m_editor->Focus();
    m_focused = 1;
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
}

void MEdit::HideEdit() {
    // m_focused is cleared even when no editor is open. Only an open editor sends NOTIFY_EDITEND,
    // which keeps it to one per session when several paths close the field.
    m_focused = 0;
    if (!m_editor || !m_editor->IsVisible()) {
        return;
    }
    const std::wstring text = m_editor->GetText();
    if (text != static_cast<const std::wstring&>(m_title)) {
        m_title = text.c_str();
    }
    m_editor->Hide();
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_EDITEND, 0, 0);
}

BOOL MEdit::TakesAccessibleText(const std::wstring& text) {
    // Each character must be a digit in a number field, and must not be CR or LF on a single-line
    // field. Empty text passes.
    return std::all_of(text.begin(), text.end(), [this](wchar_t c) {
        return (!m_numberOnly || (c >= L'0' && c <= L'9')) &&
               (m_multiLine || (c != L'\n' && c != L'\r'));
    });
}

BOOL MEdit::SetAccessibleText(const std::wstring& text) {
    if (m_readOnly || !m_enabled || !TakesAccessibleText(text)) {
        return 0;
    }
    // A positive limit cuts the text; for example, limit 5 turns "abcdefgh" into "abcde". A limit
    // of 0 keeps the text whole.
    const std::wstring typed = m_limit > 0 ? text.substr(0, static_cast<size_t>(m_limit)) : text;
    const bool open = m_editor && m_editor->IsVisible();
    if (open) {
        m_editor->SetText(typed);
    }
    if (typed != static_cast<const std::wstring&>(m_title)) {
        m_title = typed.c_str();
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
    }
    if (open) {
        // An open editor is closed through EndEditing, so the manager's focus is dropped with it
        // and HideEdit sends the end notification. A closed field sends that notification
        // directly.
        EndEditing(*this, false, false);
    } else {
        SendMessageW(NOTIFY_EDITEND, 0, 0);
    }
    return 1;
}

void MEdit::RestoreOpeningText() {
    // Acts only while the editor is open and the text has moved away from the opening text. The
    // editor, the title and a change notification then follow the opening text.
    if (m_editor && m_editor->IsVisible() && m_title != m_openingText) {
        m_editor->SetText(m_openingText.GetString());
        m_title = m_openingText;
        SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
    }
}

BOOL MEdit::SetControlFocus(BOOL focus) {
    if (!m_enabled) {
        return 0;
    }
    // Returns 1 only when the state changed. A focus call on a field that is already editing still
    // refocuses the editor through ShowEdit, but reports 0.
    const int before = m_state;
    if (focus) {
        m_state = 2;
        ShowEdit();
    } else {
        m_state = 0;
        HideEdit();
    }
    if (m_state != before) {
        UpdateControl(FALSE);
        return 1;
    }
    return 0;
}

void MEdit::SetControlEnabled(BOOL enabled) {
    if (!enabled) {
        HideEdit();
    }
    m_enabled = enabled ? 1 : 0;
    m_state = enabled ? 0 : 3;
    UpdateControl(FALSE);
}

void MEdit::SetControlVisible(BOOL visible) {
    if (!visible) {
        HideEdit();
    }
    MControlFont::SetControlVisible(visible);
}

void MEdit::SetControlRect(CRect rect) {
    if (rect == m_rect) {
        return;
    }
    m_rect = rect;
    PlaceIcon();
    // The committed text stays; the editor is made again at the next open.
    HideEdit();
    if (m_editor) {
        m_editor.reset();
    }
    CalcTextRect(TRUE);
}

bool MEdit::OverIcon(CPoint pt) const {
    return m_icon && m_iconRect.PtInRect(pt);
}

BOOL MEdit::OnControlMouseMove(UINT, CPoint pt) {
    // Moves are ignored while editing, so the hover frame never replaces the editing frame.
    // Returns 1 only when the field or icon state changed.
    if (!m_enabled || m_state == 2) {
        return 0;
    }
    const int state = m_state, icon = m_iconState;
    if (m_rect.PtInRect(pt)) {
        m_state = 1;
        m_iconState = OverIcon(pt) ? 1 : 0;
    } else {
        m_state = 0;
        m_iconState = 0;
    }
    if (state != m_state || icon != m_iconState) {
        UpdateControl(FALSE);
        return 1;
    }
    return 0;
}

BOOL MEdit::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    // A press on the icon shows icon frame 2 and closes the editor instead of opening it.
    // NOTIFY_EDITICON is sent in place of NOTIFY_LBUTTONDOWN.
    if (OverIcon(pt)) {
        m_iconState = 2;
        HideEdit();
        UpdateControl(FALSE);
        SendMessageW(NOTIFY_EDITICON, 0, 0);
    } else {
        m_state = 2;
        ShowEdit();
        UpdateControl(FALSE);
        SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
    }
    return 1;
}

BOOL MEdit::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const int before = m_state;
    if (m_rect.PtInRect(pt)) {
        if (OverIcon(pt)) {
            m_iconState = 1;
            HideEdit();
            SendMessageW(NOTIFY_EDITICONUP, 0, 0);
        } else {
            m_iconState = 0;
        }
        // While the editor is open the field keeps its editing frame.
        m_state = IsEditFocused() || (m_editor && m_editor->IsVisible()) ? 2 : 1;
        UpdateControl(FALSE);
        // NOTIFY_CLICKED needs the field to have been in state 2 before the release, which a press
        // inside sets.
        if (before == 2) {
            SendMessageW(NOTIFY_CLICKED, 0, 0);
        }
    } else {
        m_state = m_editor && m_editor->IsVisible() ? 2 : 0;
        m_iconState = 0;
        UpdateControl(FALSE);
    }
    return 1;
}

BOOL MEdit::OnControlKeyDown(UINT key, UINT, UINT) {
    if (key == VK_SPACE && m_editor && m_editor->IsVisible()) {
        SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
        SendMessageW(NOTIFY_CLICKED, 0, 0);
        return 1;
    }
    return 0;
}

void MEdit::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // The four-state strip is rebuilt only when GetUpdate reports false. Every paint still copies
    // the frame for the current state.
    if (!GetUpdate()) {
        UpdateMemDC(target, w * 4, h);
        Bitmap* below = target.GetBitmap();
        Canvas c(m_memBitmap);
        const bool skin = m_image && m_image->GetImage() && m_frameWidth > 0 && m_frameHeight > 0;
        CString text;
        Color colour = m_textColor;
        if (!m_title.IsEmpty()) {
            text = m_password ? CString(std::wstring(m_title.size(), m_passwordChar).c_str())
                              : m_title;
        } else {
            text = m_hint;
            colour = kHintColour;
        }
        UINT format = 0;
        if (m_hAlign == 1) {
            format = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_WORD_ELLIPSIS;
        } else if (m_multiLine) {
            format = DT_WORDBREAK | DT_EDITCONTROL | DT_VCENTER | m_hAlign;
        } else {
            format = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | m_hAlign;
        }
        const CRect area = GetTextRect();
        for (int i = 0; i < 4; ++i) {
            if (below) {
                // Each slot starts from a copy of what lies beneath the field, so transparent
                // parts of the skin show the background.
                m_memBitmap.CopyFrom(*below, m_rect, i * w, 0);
            }
            c.Save();
            c.IntersectClip(CRect(i * w, 0, (i + 1) * w, h));
            if (skin) {
                // The frame index is capped at the skin's last frame, so a 2-frame skin draws
                // frame 1 for states 1 to 3.
                const int f = std::min(i, std::max(m_stateCount, 1) - 1);
                c.DrawImageNine(m_image->GetImage()->GetBitmap(), CRect(i * w, 0, (i + 1) * w, h),
                                CRect(f * m_frameWidth, 0, (f + 1) * m_frameWidth, m_frameHeight),
                                m_corner);
            }
            if (!text.IsEmpty()) {
                CRect box = area;
                box.OffsetRect(i * w - m_rect.left, -m_rect.top);
                // Slot 3 draws any text in the disabled grey, whatever its own colour.
                c.DrawText(text, box, GetGDIFont(), i == 3 ? kDisabledText : colour, format);
            }
            c.Restore();
        }
    }
    const int shown = std::clamp(m_state, 0, 3);
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
    if (m_icon && m_icon->GetImage()) {
        // The icon state picks its frame, capped to the strip: 0 outside, 1 hovered, 2 pressed, as
        // the mouse handlers set them.
        const int f = std::clamp(m_iconState, 0, m_iconFrames - 1);
        target.DrawImage(m_icon->GetImage()->GetBitmap(), m_iconRect,
                         CRect(f * m_iconWidth, 0, (f + 1) * m_iconWidth, m_iconHeight));
    }
}

void MEdit::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::TextEntry;
    info.description = m_hint.GetString();
    // Passwords are masked here with '*' per character, not with the field's mask character.
    info.text = std::wstring(m_password ? std::wstring(m_title.GetLength(), L'*')
                                        : std::wstring(m_title.GetString()));
    if (!m_readOnly) {
        info.states |= kAccessibleEditable;
    }
}

}  // namespace Quorl
