/*
 * Holds the field shared by NumberEdit and NumberEdit2: two image buttons and a digits-only editor
 * that the subclass makes on first use. ShowEdit opens the editor, HideEdit reads the typed text,
 * and Commit turns it into a value through CommitNumber. m_lastValue is kept as the fallback for
 * text that is no number. Button clicks go through OnMessage to Step. Drawing caches a strip
 * holding one frame per state and copies out the enabled or disabled frame.
 */
#include "quorl/controls/edit/NumberField.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quorl/controls/button/CImageButton.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

NumberField::NumberField(MObject* parent, UINT id, CRect rect, BOOL visible, NumberRange range)
    : MPanel(parent, id, rect, visible), m_lastValue(range.min), m_range(range) {
    m_tabStop = 1;
    m_textColor = Color(0xFF050505);
    m_limit = std::max(2, DigitsOf(range));
}

NumberField::~NumberField() {
    // Hide is called on the editor directly rather than through HideEdit, so nothing is committed
    // or sent while the field is destroyed.
    if (m_editor) {
        m_editor->Hide();
    }
    m_editor.reset();
}

void NumberField::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // The buttons are created only while m_up is still null; each init reapplies their images and
    // layout.
    if (!m_up) {
        m_up =
            static_cast<CImageButton*>(CreateControl(L"CImageButton", kUpId, CRect(), L"", 1, 1));
        m_down =
            static_cast<CImageButton*>(CreateControl(L"CImageButton", kDownId, CRect(), L"", 1, 1));
    }
    if (m_up) {
        m_up->SetImage(UpImage(), 4);
    }
    if (m_down) {
        m_down->SetImage(DownImage(), 4);
    }
    const CRect r = m_rect;
    // Clearing m_rect stops SetControlRect from returning early on an equal rect, so the buttons
    // and text area are laid out again.
    m_rect = CRect();
    SetControlRect(r);
}

void NumberField::SetControlRect(CRect rect) {
    if (rect == m_rect) {
        return;
    }
    m_rect = rect;
    if (m_up) {
        m_up->SetRect(UpRect());
    }
    if (m_down) {
        m_down->SetRect(DownRect());
    }
    // HideEdit commits any open typing before the editor is dropped; the next ShowEdit makes a new
    // one.
    HideEdit();
    m_editor.reset();
    CalcTextRect(TRUE);
    LayoutContent();
}

COLORREF NumberField::GetEditTextColor() const {
    const DWORD argb = m_textColor.GetValue();
    // The alpha byte is dropped: 0xFF050505 becomes RGB(5, 5, 5).
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

void NumberField::SetEditFont(const wchar_t* face, int size, BOOL bold, BOOL underline,
                              BOOL italic) {
    SetFont(face, size,
            (bold ? FontStyleBold : 0) | (underline ? FontStyleUnderline : 0) |
                (italic ? FontStyleItalic : 0));
    ClearGDIFont();
}

BOOL NumberField::SetRange(int min, int max) {
    if (max < min) {
        return 0;
    }
    // The fallback value moves into the new range, and the limit follows it: 100 to 12000 gives 5
    // digits.
    m_range = {min, max};
    m_limit = std::max(2, DigitsOf(m_range));
    m_lastValue = std::clamp(m_lastValue, min, max);
    return 1;
}

void NumberField::SetControlTitle(const wchar_t* title) {
    if (!title || m_title == title) {
        return;
    }
    // The title keeps the text as given, while m_lastValue takes its value. The value is clamped
    // when the text is a number and left unchanged when it is not.
    m_title = title;
    m_lastValue = CommitNumber(std::wstring_view(m_title), m_range, m_lastValue);
    if (m_editor && m_editor->IsVisible()) {
        m_editor->SetText(m_title.GetString());
    }
    UpdateControl(TRUE);
}

CString NumberField::GetControlTitle() {
    // Closing the editor first makes the returned title the committed value, and it may send the
    // edit notifications.
    HideEdit();
    return m_title;
}

CString NumberField::GetEditText() {
    if (m_editor && m_editor->IsVisible()) {
        return CString(m_editor->GetText().c_str());
    }
    return m_title;
}

void NumberField::SetEditText(const wchar_t* text) {
    if (text && m_title != text) {
        m_title = text;
    }
}

void NumberField::SetTextRect(CRect rect) {
    m_textRect = rect;
    m_customTextRect = 1;
}

CRect NumberField::GetTextRect() {
    return CalcTextRect(FALSE);
}

CRect NumberField::CalcTextRect(BOOL force) {
    if (m_customTextRect || (!force && !m_textRect.IsRectEmpty())) {
        return m_textRect;
    }
    const CRect r = m_rect;
    const int s = m_fontSize;
    // The area is 17 pixels in from each side and the font size plus 6 high, centred vertically.
    // For 20,20,140,50 and size 12 it is 37,26,123,44.
    const int top = r.top + (r.Height() - s - 6) / 2;
    m_textRect = CRect(r.left + 17, top, r.right - 17, top + s + 6);
    return m_textRect;
}

void NumberField::ShowEdit() {
    // A disabled field, or one with no manager, opens nothing; an editor that is already open is
    // only focused again.
    if (!m_enabled || !m_manager) {
        return;
    }
    if (m_editor && m_editor->IsVisible()) {
        m_editor->Focus();
        return;
    }
    if (!m_editor) {
        m_editor.reset(MakeEditor());
    }
    if (!m_editor->IsCreated() && !m_editor->Create({false, EditAlign::Center})) {
        return;
    }
    m_editor->SetRect(GetTextRect());
    EditWndOptions o;
    o.limit = m_limit;
    o.digitsOnly = true;
    o.enabled = m_enabled != 0;
    // An edit background of 0xFFFFFFFF leaves both colours at the native default.
    o.textColour = m_editBack == 0xFFFFFFFF ? NativeEdit::kDefaultColour : GetEditTextColor();
    o.backColour = m_editBack == 0xFFFFFFFF ? NativeEdit::kDefaultColour : m_editBack;
    o.fontFace = m_fontName;
    o.fontSize = m_fontSize;
    o.bold = (m_fontStyle & FontStyleBold) != 0;
    o.italic = (m_fontStyle & FontStyleItalic) != 0;
    m_editor->Apply(o);
    // The opening text is saved for RestoreOpeningText, and the fallback value is re-derived from
    // the title now shown.
    m_openingText = m_title;
    m_lastValue = CommitNumber(std::wstring_view(m_title), m_range, m_lastValue);
    m_editor->SetText(m_title.GetString());
    m_editor->Show();
    // Selecting from 0 to -1 selects the whole text, so typing replaces it.
    m_editor->SetSelection(0, -1);
    m_editor->Focus();
    m_focused = 1;
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
}

void NumberField::HideEdit() {
    // The focus flag clears even when no editor is open. The text is read before Hide and
    // committed afterwards.
    m_focused = 0;
    if (!m_editor || !m_editor->IsVisible()) {
        return;
    }
    const std::wstring typed = m_editor->GetText();
    m_editor->Hide();
    Commit(typed);
}

void NumberField::Commit(const std::wstring& typed) {
    // Whatever was typed ends as a value of the range: clamped, or the previous one.
    m_lastValue = CommitNumber(typed, m_range, m_lastValue);
    // The title becomes the value in plain digits. NOTIFY_EDITCHANGED is sent only when that text
    // differs from the old title; NOTIFY_EDITEND is sent every time.
    const CString value(std::to_wstring(m_lastValue).c_str());
    const bool differs = value != m_title;
    m_title = value;
    UpdateControl(TRUE);
    if (differs) {
        SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
    }
    SendMessageW(NOTIFY_EDITEND, 0, 0);
}

BOOL NumberField::SetAccessibleValue(double value) {
    // Infinite and NaN values are refused. Others are rounded and then clamped, so 7.6 in 0 to 20
    // becomes the text 8.
    if (!std::isfinite(value)) {
        return 0;
    }
    const double clamped = std::clamp(std::round(value), double(m_range.min), double(m_range.max));
    return SetAccessibleText(std::to_wstring(static_cast<int>(clamped)));
}

BOOL NumberField::TakesAccessibleText(const std::wstring& text) {
    // Only non-empty text made of the digits 0 to 9 is taken; signs, spaces and points are
    // refused.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

BOOL NumberField::SetAccessibleText(const std::wstring& text) {
    if (!m_enabled || !TakesAccessibleText(text)) {
        return 0;
    }
    if (m_editor && m_editor->IsVisible()) {
        // Open: the text replaces what is typed, and the field is left as a person leaves it.
        m_editor->SetText(text);
        EndEditing(*this, false, false);
        return 1;
    }
    // With the editor closed, the digits are committed at once, with the same notifications as a
    // finished edit.
    Commit(text);
    return 1;
}

void NumberField::RestoreOpeningText() {
    if (m_editor && m_editor->IsVisible()) {
        m_editor->SetText(m_openingText.GetString());
        m_title = m_openingText;
    }
}

BOOL NumberField::SetControlFocus(BOOL focus) {
    if (!m_enabled) {
        return 0;
    }
    if (focus) {
        ShowEdit();
    } else {
        HideEdit();
    }
    UpdateControl(TRUE);
    return 1;
}

void NumberField::SetControlVisible(BOOL visible) {
    if (!visible) {
        HideEdit();
    }
    MPanel::SetControlVisible(visible);
}

BOOL NumberField::OnControlMouseMove(UINT, CPoint) {
    // These fields have no hover frame.
    if (m_state != 0 && m_enabled) {
        m_state = 0;
        UpdateControl(FALSE);
    }
    return 0;
}

BOOL NumberField::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    ShowEdit();
    return 1;
}

BOOL NumberField::OnControlLButtonUp(UINT, CPoint) {
    if (m_enabled) {
        m_state = 0;
    }
    return 1;
}

BOOL NumberField::OnControlKeyDown(UINT key, UINT, UINT) {
    // Space while editing is passed to the owner as a press and a click; every other key is left
    // unhandled.
    if (key == VK_SPACE && m_editor && m_editor->IsVisible()) {
        SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
        SendMessageW(NOTIFY_CLICKED, 0, 0);
        return 1;
    }
    return 0;
}

void NumberField::Step(int delta) {
    // The open editor's text wins over the title, so an unfinished edit is stepped from what has
    // been typed.
    const std::wstring text =
        m_editor && m_editor->IsVisible() ? m_editor->GetText() : std::wstring(m_title);
    const int value = StepNumber(text, m_range, delta);
    const CString formatted(std::to_wstring(value).c_str());
    // m_lastValue takes the stepped value even when it did not change. The click is sent and the
    // field redrawn only when the title text changes, so a step at either end sends nothing.
    m_lastValue = value;
    if (m_editor && m_editor->IsVisible()) {
        m_editor->SetText(formatted.GetString());
    }
    if (formatted != m_title) {
        m_title = formatted;
        SendMessageW(NOTIFY_CLICKED, 0, 0);
        UpdateControl(TRUE);
    }
}

LRESULT NumberField::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if ((id == kUpId || id == kDownId) && code == NOTIFY_CLICKED) {
        Step(id == kUpId ? 1 : -1);
        return 1;
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

void NumberField::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // While GetUpdate is false, the cache is rebuilt as a strip four fields wide. Each quarter
    // holds the background below, the skin frame of one state, and the title, drawn in grey in
    // quarter 3.
    if (!GetUpdate()) {
        UpdateMemDC(target, w * 4, h);
        Bitmap* below = target.GetBitmap();
        Canvas c(m_memBitmap);
        const bool skin = m_image && m_image->GetImage() && m_frameWidth > 0 && m_frameHeight > 0;
        CRect area = GetTextRect();
        area.OffsetRect(-m_rect.left, -m_rect.top);
        for (int i = 0; i < 4; ++i) {
            if (below) {
                m_memBitmap.CopyFrom(*below, m_rect, i * w, 0);
            }
            c.Save();
            c.IntersectClip(CRect(i * w, 0, (i + 1) * w, h));
            if (skin) {
                // States beyond the skin's frame count reuse its last frame: with 2 frames, states
                // 0 to 3 draw frames 0, 1, 1 and 1.
                const int f = std::min(i, std::max(m_stateCount, 1) - 1);
                c.DrawImageNine(m_image->GetImage()->GetBitmap(), CRect(i * w, 0, (i + 1) * w, h),
                                CRect(f * m_frameWidth, 0, (f + 1) * m_frameWidth, m_frameHeight),
                                m_corner);
            }
            if (!m_title.IsEmpty()) {
                CRect box = area;
                box.OffsetRect(i * w, 0);
                c.DrawText(m_title, box, GetDefaultFont(), i == 3 ? Color(0xFF808080) : m_textColor,
                           DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_WORD_ELLIPSIS);
            }
            c.Restore();
        }
    }
    // Only quarter 0 (enabled) or quarter 3 (disabled) is copied to the target.
    const int shown = m_enabled ? 0 : 3;
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
}

void NumberField::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::SpinButton;
    // The value is the last committed one, so it can differ from the title when the title is text
    // that is no number.
    info.value = AccessibleValue{double(m_lastValue), double(m_range.min), double(m_range.max)};
    info.text = std::wstring(m_title.GetString());
    info.states |= kAccessibleEditable;
}

}  // namespace Quorl
