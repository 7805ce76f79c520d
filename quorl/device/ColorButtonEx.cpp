/*
 * Runs a checkable button whose left strip shows a colour and whose remaining width shows a number
 * that can be typed over in an owned edit window. A press right of the strip opens the editor. A
 * press and release inside checks this button and unchecks the other ColorButtonEx siblings of the
 * same group. The stored text m_editText is what DrawFrame paints and what the editor starts from.
 * HideEditor copies typed text back and sends NOTIFY_EDITEND; focus loss, disabling, hiding,
 * unchecking and group resets all close the editor through it.
 */
#include "quorl/device/ColorButtonEx.h"

#include <algorithm>

#include <cwchar>
#include <cwctype>

#include "quorl/controls/button/ButtonGroup.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"

namespace Quorl {

namespace {
constexpr ARGB kBodyNormal = 0xFF0F1620;
constexpr ARGB kBodyGrey = 0xFF808080;
constexpr ARGB kBodyLit = 0xFF3F556D;
constexpr ARGB kTextWhite = 0xFFFFFFFF;
constexpr ARGB kTextGrey = 0xFF969696;

// Frame 3 is the Disabled state; frame 7, the last of FrameCount's eight, is greyed as well.
bool GreyFrame(int frame) {
    return frame == 3 || frame == 7;
}
}  // namespace

ColorButtonEx::ColorButtonEx(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                             BOOL visible, BOOL enabled)
    : StateButton(parent, id, rect, title, visible, enabled) {
    m_textColor = Color(0xFFB8D3EF);
    m_fontSize = 12;
    m_tabStop = 1;
    m_state = enabled ? Normal : Disabled;
    // The title is the first text shown ("400", "125Hz"); SetValue replaces it.
    m_editText = m_title;
}

ColorButtonEx::~ColorButtonEx() = default;

void ColorButtonEx::SetColor(Color colour) {
    // An equal colour causes no repaint.
    if (colour == m_colour) {
        return;
    }
    m_colour = colour;
    UpdateControl(TRUE);
}

void ColorButtonEx::SetValue(int value) {
    if (value == m_value) {
        return;
    }
    m_value = value;
    // The text follows the value, so what is drawn and what GetValue parses stay the same number.
    m_editText.Format(L"%d", value);
    if (m_editWnd && m_editWnd->IsVisible()) {
        m_editWnd->SetText(m_editText);
    }
    UpdateControl(TRUE);
}

int ColorButtonEx::GetValue() {
    // Digits only reach the text, but at most five: no overflow.
    m_value = static_cast<int>(std::wcstol(m_editText.GetString(), nullptr, 10));
    return m_value;
}

void ColorButtonEx::SetEditText(const CString& text) {
    m_editText = text;
    if (m_editWnd && m_editWnd->IsVisible()) {
        m_editWnd->SetText(text);
    }
    UpdateControl(TRUE);
}

CString ColorButtonEx::GetEditText() const {
    if (m_editWnd && m_editWnd->IsVisible()) {
        return m_editWnd->GetText();
    }
    return m_editText;
}

void ColorButtonEx::SetShowEdit(BOOL show) {
    m_showEdit = show ? 1 : 0;
    if (m_showEdit) {
        m_fontName = L"Arial";
        // After the face is switched to Arial, m_gdiFont is cleared, dropping the font held so
        // far.
        m_gdiFont.reset();
    }
    UpdateControl(TRUE);
}

CRect ColorButtonEx::CalcTextRect() {
    // The number's box is the font size plus 6 high, centred vertically and shifted 2 px down,
    // running from 22 px in (past the 15 px strip) to 2 px from the right. With top 0, height 30
    // and font 12 it spans 8 to 26. DrawFrame repeats this in box coordinates, so the editor sits
    // over the drawn number.
    const int height = m_fontSize + 6;
    const int top = m_rect.top + (m_rect.Height() - height) / 2 + 2;
    m_textRect = CRect(m_rect.left + 22, top, m_rect.right - 2, top + height);
    return m_textRect;
}

Font ColorButtonEx::GetDefaultFont() const {
    return Font(L"Arial", m_fontSize, m_fontStyle);
}

void ColorButtonEx::SetEditWindow(ValueEditWnd* edit) {
    // Takes ownership; any previous editor is destroyed.
    m_editWnd.reset(edit);
}

int ColorButtonEx::ShownState(bool inside) const {
    // Disabled takes precedence over checked, and checked over plain hover.
    if (!m_enabled) {
        return Disabled;
    }
    if (m_checked) {
        return inside ? CheckedHover : Checked;
    }
    return inside ? Hover : Normal;
}

void ColorButtonEx::SetCheck(BOOL check) {
    if (!m_enabled) {
        return;
    }
    const BOOL next = check ? 1 : 0;
    const bool changed = next != m_checked;
    m_checked = next;
    // The state is set even when nothing changed. Only a change repaints, and only becoming
    // checked unchecks the group.
    SetState(m_checked ? Checked : Normal);
    if (changed) {
        if (m_checked) {
            ResetGroupCheck();
        }
        UpdateControl(FALSE);
    }
}

void ColorButtonEx::SetControlCheck(BOOL check) {
    m_checked = check ? 1 : 0;
    if (!m_checked) {
        HideEditor();
    }
    SetState(m_enabled ? (m_checked ? Checked : Normal) : Disabled);
}

void ColorButtonEx::ResetGroupCheck() {
    // Only siblings that are ColorButtonEx with an equal group name are reset. Each closes its
    // editor first, so its typed text is kept.
    ForEachSibling(*this, [this](MControl& sibling) {
        auto* other = dynamic_cast<ColorButtonEx*>(&sibling);
        if (!other || other->m_group != m_group) {
            return;
        }
        other->HideEditor();
        other->m_checked = 0;
        other->SetState(other->m_enabled ? Normal : Disabled);
        other->UpdateControl(FALSE);
    });
}

void ColorButtonEx::ShowEditor() {
    // No editor opens without shown numbers, while disabled, or without a paint manager to host
    // the window.
    if (!m_showEdit || !m_enabled || !m_manager) {
        return;
    }
    const CRect area = CalcTextRect();
    if (!m_editWnd) {
        // The editor is created on first use. Its callbacks read the stored text and close through
        // HideEditor.
        auto edit = std::make_unique<ValueEditWnd>(
            *this, [this] { return m_editText; }, GetEditTextColor(), GetEditBKColor(),
            [this] { HideEditor(); });
        const Font font = GetDefaultFont();
        if (!edit->Create(m_manager->GetPaintWnd(), area, font.GetFace(), font.GetSize(),
                          font.IsBold(), font.IsItalic(), m_enabled != 0)) {
            // If Create fails, the new editor is dropped and nothing is shown or notified; the
            // next press tries again.
            return;
        }
        m_editWnd = std::move(edit);
    } else {
        m_editWnd->SetRect(area);
    }
    // GetEditText keeps text already typed if the window is open; otherwise it starts from the
    // stored text.
    m_editWnd->SetText(GetEditText());
    m_editWnd->Show(true);
    m_editWnd->SelectAll();
    m_editWnd->Focus();
    m_focusedEdit = 1;
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
}

void ColorButtonEx::HideEditor() {
    if (!m_showEdit) {
        return;
    }
    if (m_editWnd && m_editWnd->IsVisible()) {
        const CString typed = m_editWnd->GetText();
        // Typed text replaces the stored text, with a repaint, only when it differs.
        if (typed != m_editText) {
            m_editText = typed;
            UpdateControl(TRUE);
        }
        m_editWnd->Show(false);
        // Only an editor that was open ends an edit.
        SendMessageW(NOTIFY_EDITEND, 0, 0);
    }
    m_focusedEdit = 0;
}

BOOL ColorButtonEx::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    // While the button is pressed, the pressed frame stays, even as the pointer leaves.
    if (!m_pressed) {
        SetState(ShownState(Inside(pt)));
    }
    return Inside(pt);
}

BOOL ColorButtonEx::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !Inside(pt)) {
        return 0;
    }
    m_pressed = 1;
    if (m_checked) {
        // A press on an already checked button also sets m_focused, as gaining focus does.
        m_focused = 1;
        SetState(CheckedPressed);
    } else {
        SetState(Pressed);
    }
    // The strip only checks; the number opens the editor.
    if (pt.x > m_rect.left + kStripWidth) {
        ShowEditor();
    }
    return 1;
}

BOOL ColorButtonEx::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool inside = Inside(pt);
    const bool wasPressed = m_pressed;
    m_pressed = 0;
    // A release outside after a press cancels it: no check and no notice.
    if (inside && wasPressed) {
        m_checked = 1;
        ResetGroupCheck();
        SendMessageW(NOTIFY_CLICKED, 0, 0);
    }
    SetState(ShownState(inside));
    return inside;
}

void ColorButtonEx::CheckFromUser(UINT code, LONG lParam) {
    SendMessageW(code, 0, lParam);
}

BOOL ColorButtonEx::OnControlKeyDown(UINT key, UINT repeat, UINT modifier) {
    if (!m_enabled) {
        return 0;
    }
    if (m_focused && IsPressKey(key, modifier)) {
        // As a press: Space on the strip, which checks; Enter on the number, which also opens
        // its entry (the entry's own Enter and Escape end it).
        const CPoint centre = m_rect.CenterPoint();
        // Enter aims right of the strip, at the centre or at left+16 when the centre lies on the
        // strip. For example, a 20 px button has centre left+10, so Enter lands at left+16. Other
        // press keys aim at left+1, on the strip.
        const CPoint at = key == static_cast<UINT>(VK_RETURN)
                              ? CPoint(std::max(centre.x, m_rect.left + kStripWidth + 1), centre.y)
                              : CPoint(m_rect.left + 1, centre.y);
        OnControlLButtonDown(0, at);
        OnControlLButtonUp(0, at);
        return 1;
    }
    // For other keys, the button checks itself and sends NOTIFY_TOGGLED with 1 only when the base
    // class takes the key.
    if (!MControl::OnControlKeyDown(key, repeat, modifier)) {
        return 0;
    }
    const bool changed = !m_checked;
    m_checked = 1;
    SetState(Checked);
    if (changed) {
        ResetGroupCheck();
    }
    CheckFromUser(NOTIFY_TOGGLED, m_checked);
    return 1;
}

BOOL ColorButtonEx::SetControlFocus(BOOL focus) {
    m_focused = focus ? 1 : 0;
    // Gaining the focus opens nothing by itself: a press decides by where it lands, so that the
    // strip only checks. Losing it closes the editor.
    if (!focus && m_visible && m_enabled) {
        HideEditor();
    }
    // Repaints for both gain and loss of focus.
    UpdateControl(FALSE);
    return 1;
}

void ColorButtonEx::SetControlEnabled(BOOL enabled) {
    m_enabled = enabled ? 1 : 0;
    if (m_editWnd) {
        // The editor follows the enabled state before a disable closes it.
        m_editWnd->SetEnabled(m_enabled != 0);
    }
    if (!m_enabled) {
        HideEditor();
    }
    SetState(m_enabled ? (m_checked ? Checked : Normal) : Disabled);
}

void ColorButtonEx::SetControlRect(CRect rect) {
    m_rect = rect;
    if (m_editWnd && m_editWnd->IsVisible()) {
        // Only a shown editor is moved; a hidden one is placed on its next ShowEditor.
        m_editWnd->SetRect(CalcTextRect());
    }
}

void ColorButtonEx::SetControlVisible(BOOL visible) {
    m_visible = visible;
    if (!visible) {
        HideEditor();
    }
}

void ColorButtonEx::DrawFrame(Canvas& c, int frame, const CRect& box) {
    // Frame 0 gets the dark body, frames 3 and 7 grey, and every other frame the lit body.
    const ARGB body = frame == 0 ? kBodyNormal : GreyFrame(frame) ? kBodyGrey : kBodyLit;
    c.FillRect(box, Color(body));
    c.FillRect(CRect(box.left, box.top, box.left + kStripWidth, box.bottom), m_colour);
    if (m_editText.IsEmpty()) {
        return;
    }
    const int height = m_fontSize + 6;
    // This is the same box as CalcTextRect, measured from the box's own top left.
    const int top = (box.Height() - height) / 2 + 2;
    const CRect area(22, top, box.Width() - 2, top + height);
    c.DrawText(m_editText, area, GetDefaultFont(), Color(GreyFrame(frame) ? kTextGrey : kTextWhite),
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void ColorButtonEx::DescribeAccessible(AccessibleInfo& info) {
    DescribeButton(
        info, m_group.IsEmpty() ? AccessibleRole::ToggleButton : AccessibleRole::RadioButton, true);
    // A button that shows its value is read by it, and it is typed in place.
    if (m_showEdit) {
        info.name = m_editText.GetString();
        info.text = std::wstring(m_editText.GetString());
        info.states |= kAccessibleEditable;
    }
}

BOOL ColorButtonEx::TakesAccessibleText(const std::wstring& text) {
    // Accepts one to kMaxDigits ASCII digits; signs, spaces and empty text are refused.
    return !text.empty() && text.size() <= static_cast<size_t>(ValueEditWnd::kMaxDigits) &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

BOOL ColorButtonEx::SetAccessibleText(const std::wstring& text) {
    if (!m_showEdit || !m_enabled || !TakesAccessibleText(text)) {
        return 0;
    }
    // With the editor open, the text goes through it, and HideEditor stores it and sends the
    // single NOTIFY_EDITEND.
    if (m_editWnd && m_editWnd->IsVisible()) {
        m_editWnd->SetText(CString(text.c_str()));
        HideEditor();
        return 1;
    }
    if (m_editText != text.c_str()) {
        m_editText = text.c_str();
        UpdateControl(TRUE);
    }
    // Without an open editor, the notice is sent here, whether or not the text changed.
    SendMessageW(NOTIFY_EDITEND, 0, 0);
    return 1;
}

}  // namespace Quorl
