/*
 * Keeps the field's text in m_title and lets a native editor window (m_editor) handle typing only
 * while the field has focus: ShowEdit loads the text into it, and HideEdit reads the text back
 * through SetEditText. Code that replaces the whole text (append, undo, redo, accessibility) goes
 * through PutText. PutText records the old text with Remember and pushes the new text into any
 * open editor. Undo and redo are two deques of whole-text snapshots, not of individual edits.
 * Selection and clipboard calls act only while the editor is open. When closed, the field draws
 * four state frames itself.
 */
#include "quorl/controls/edit/MRichEdit.h"

#include <algorithm>

#include "quorl/core/ControlNotify.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

MRichEdit::MRichEdit(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                     BOOL enabled)
    : MPanel(parent, id, rect, visible) {
    m_title = title ? title : L"";
    m_enabled = enabled ? 1 : 0;
    // m_state picks the drawn frame: the handlers below set 1 when hovered, 2 when focused and 3
    // when disabled.
    m_state = m_enabled ? 0 : 3;
    m_tabStop = 1;
    m_textColor = Color(0xFFE8E8E8);
}

MRichEdit::~MRichEdit() {
    // Unlike HideEdit, this does not copy the editor's text back, so typing not yet committed is
    // dropped.
    if (m_editor) {
        m_editor->Hide();
    }
    m_editor.reset();
}

// A program-set title: it adds no undo entry, leaves m_modified alone and sends no notice, but an
// open editor is refreshed to match.
void MRichEdit::SetControlTitle(const wchar_t* title) {
    if (!title || m_title == title) {
        return;
    }
    m_title = title;
    if (EditorOpen()) {
        m_editor->SetText(m_title.GetString());
    }
    UpdateControl(TRUE);
}

void MRichEdit::SetEditText(const wchar_t* text) {
    if (!text || m_title == text) {
        return;
    }
    // While PutText is pushing text into the editor (m_restoring), PutText's caller decides about
    // undo, so a text reported back from the editor is not recorded a second time.
    if (!m_restoring) {
        Remember(m_title);
    }
    m_title = text;
    m_modified = 1;
    OnTextChanged();
}

void MRichEdit::Remember(const CString& before) {
    m_undo.push_back(before);
    // With the default limit of 100, the 101st push drops the oldest entry. Any new change clears
    // redo, because those entries no longer follow from the current text.
    while (static_cast<int>(m_undo.size()) > m_undoLimit) {
        m_undo.pop_front();
    }
    m_redo.clear();
}

void MRichEdit::PutText(const CString& text, bool undoable, bool notify) {
    // An unchanged text returns before anything happens, so there is no undo entry, no modified
    // flag and no notice.
    if (text == m_title) {
        return;
    }
    if (undoable) {
        Remember(m_title);
    }
    m_restoring = true;
    m_title = text;
    if (EditorOpen()) {
        m_editor->SetText(m_title.GetString());
    }
    m_restoring = false;
    m_modified = 1;
    UpdateControl(TRUE);
    OnTextChanged();
    if (notify) {
        SendMessageW(NOTIFY_EDITCHANGED, 0, 0);
    }
}

void MRichEdit::AppendText(const wchar_t* text) {
    if (!text || !*text) {
        return;
    }
    CString joined = m_title + text;
    // A limit of 0 means no cap. Example: limit 3 on text "ab" plus "more" gives "abmore", which
    // is cut to "abm".
    if (m_limit > 0 && joined.GetLength() > m_limit) {
        joined.resize(static_cast<std::size_t>(m_limit));
    }
    PutText(joined, true, false);
}

BOOL MRichEdit::ReplaceSel(const wchar_t* text) {
    // This works only through the open editor. While the editor is hidden or the field is read
    // only, nothing changes and 0 is returned.
    if (!text || !EditorOpen() || m_readOnly) {
        return 0;
    }
    m_editor->GetNative()->ReplaceSelection(text);
    return 1;
}

CString MRichEdit::GetTextRange(int start, int end) const {
    const int length = m_title.GetLength();
    start = std::clamp(start, 0, length);
    // A negative end means the end of the text; otherwise end is clamped into [start, length], so
    // the range is never reversed. Example: (-4, 3) gives 0..3.
    end = end < 0 ? length : std::clamp(end, start, length);
    return CString(
        m_title.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))
            .c_str());
}

int MRichEdit::GetLineCount() const {
    // A trailing '\n' starts an empty last line: "a\nb\n" counts 3, and an empty text counts 1.
    return 1 + static_cast<int>(std::count(m_title.begin(), m_title.end(), L'\n'));
}

int MRichEdit::LineIndex(int line) const {
    if (line < 0) {
        return -1;
    }
    int index = 0;
    for (int l = 0; l < line; ++l) {
        const std::size_t next = m_title.find(L'\n', static_cast<std::size_t>(index));
        if (next == std::wstring::npos) {
            return -1;
        }
        index = static_cast<int>(next) + 1;
    }
    return index;
}

int MRichEdit::LineLength(int line) const {
    const int start = LineIndex(line);
    if (start < 0) {
        return -1;
    }
    const std::size_t end = m_title.find(L'\n', static_cast<std::size_t>(start));
    return (end == std::wstring::npos ? m_title.GetLength() : static_cast<int>(end)) - start;
}

int MRichEdit::LineFromChar(int index) const {
    // index may equal the length (a caret after the last char); the line number is the count of
    // '\n' before index.
    if (index < 0 || index > m_title.GetLength()) {
        return -1;
    }
    return static_cast<int>(std::count(m_title.begin(), m_title.begin() + index, L'\n'));
}

CString MRichEdit::GetLine(int line) const {
    const int start = LineIndex(line);
    return start < 0 ? CString() : GetTextRange(start, start + LineLength(line));
}

void MRichEdit::GetSel(long& start, long& end) const {
    // With no open editor, the answer is a caret at the end of the text.
    start = end = m_title.GetLength();
    if (EditorOpen()) {
        int s = 0, e = 0;
        m_editor->GetNative()->GetSelection(s, e);
        start = s;
        end = e;
    }
}

void MRichEdit::SetSel(long start, long end) {
    if (EditorOpen()) {
        // Any negative end is passed as -1, which SetSelAll uses for the end of the text.
        m_editor->SetSelection(static_cast<int>(std::clamp<long>(start, 0, INT32_MAX)),
                               end < 0 ? -1 : static_cast<int>(std::min<long>(end, INT32_MAX)));
    }
}

void MRichEdit::SetSelNone() {
    long start = 0, end = 0;
    GetSel(start, end);
    SetSel(end, end);
}

CString MRichEdit::GetSelText() const {
    long start = 0, end = 0;
    GetSel(start, end);
    return GetTextRange(static_cast<int>(start), static_cast<int>(end));
}

int MRichEdit::GetSelectionType() const {
    long start = 0, end = 0;
    GetSel(start, end);
    return end > start ? 1 : 0;
}

void MRichEdit::Cut() {
    if (EditorOpen() && !m_readOnly) {
        m_editor->GetNative()->Cut();
    }
}

void MRichEdit::Copy() {
    if (EditorOpen()) {
        m_editor->GetNative()->Copy();
    }
}

void MRichEdit::Paste() {
    if (EditorOpen() && !m_readOnly) {
        m_editor->GetNative()->Paste();
    }
}

void MRichEdit::Clear() {
    if (EditorOpen() && !m_readOnly) {
        m_editor->GetNative()->DeleteSelection();
    }
}

BOOL MRichEdit::CanPaste() const {
    // A closed editor or a read-only field never offers paste.
    return EditorOpen() && !m_readOnly && m_editor->GetNative()->CanPaste();
}

BOOL MRichEdit::Undo() {
    if (m_undo.empty() || m_readOnly) {
        return 0;
    }
    CString previous = m_undo.back();
    m_undo.pop_back();
    m_redo.push_back(m_title);
    // The restore is not undoable, because Remember would clear the redo list just filled. notify
    // is set so that listeners see the user's change.
    PutText(previous, false, true);
    return 1;
}

BOOL MRichEdit::Redo() {
    if (m_redo.empty() || m_readOnly) {
        return 0;
    }
    CString next = m_redo.back();
    m_redo.pop_back();
    // The undo entry is pushed directly rather than through Remember, so the remaining redo
    // entries survive and m_undoLimit is not applied here.
    m_undo.push_back(m_title);
    PutText(next, false, true);
    return 1;
}

void MRichEdit::EmptyUndoBuffer() {
    m_undo.clear();
    m_redo.clear();
}

void MRichEdit::SetUndoLimit(int limit) {
    // A negative limit becomes 0: every entry is dropped now, and Remember discards each new one
    // at once. Redo is not trimmed.
    m_undoLimit = std::max(limit, 0);
    while (static_cast<int>(m_undo.size()) > m_undoLimit) {
        m_undo.pop_front();
    }
}

std::vector<NativeEditMenuItem> MRichEdit::EditMenu() {
    const bool writable = !m_readOnly;
    const bool selection = GetSelectionType() != 0;
    // Entries with id 0 are separators. Paste depends only on writability, not on the clipboard;
    // Copy needs a selection but not writability.
    return {
        {CmdUndo, L"Undo(&U)", CanUndo() && writable},
        {CmdRedo, L"Redo(&R)", CanRedo() && writable},
        {0, L"", true},
        {CmdCut, L"Cut(&X)", selection && writable},
        {CmdCopy, L"Copy(&C)", selection},
        {CmdPaste, L"Paste(&V)", writable},
        {CmdClear, L"Clear(&L)", selection && writable},
        {0, L"", true},
        {CmdSelectAll, L"SelectAll(&A)", true},
    };
}

void MRichEdit::EditMenuCommand(int id) {
    switch (id) {
        case CmdUndo:
            Undo();
            break;
        case CmdRedo:
            Redo();
            break;
        case CmdCut:
            Cut();
            break;
        case CmdCopy:
            Copy();
            break;
        case CmdPaste:
            Paste();
            break;
        case CmdClear:
            Clear();
            break;
        case CmdSelectAll:
            SetSelAll();
            break;
        default:
            break;
    }
}

void MRichEdit::SetTextPadding(CRect padding) {
    m_padding = padding;
    UpdateControl(TRUE);
}

CRect MRichEdit::GetTextRect() const {
    CRect r = m_rect;
    r.DeflateRect(m_padding.left, m_padding.top, m_padding.right, m_padding.bottom);
    // Padding wider than the rect would invert it, so it collapses to zero size instead. Example:
    // width 6 with padding 4 on each side gives right = left.
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

COLORREF MRichEdit::GetTextColor() const {
    const DWORD argb = m_textColor.GetValue();
    // The alpha byte is dropped, and red, green and blue are repacked into a COLORREF.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

void MRichEdit::ShowEdit() {
    if (!m_enabled || !m_manager) {
        return;
    }
    // When the editor is already open it is only refocused, so its text and selection are kept.
    if (EditorOpen()) {
        m_editor->Focus();
        return;
    }
    // A text view cannot hide what it shows: a password is always edited on one line.
    const NativeEditStyle style{m_multiLine != 0 && !m_password, EditAlign::Left};
    if (!m_editor) {
        m_editor = std::make_unique<CEditWnd>(*this);
    }
    // The native window is recreated if the single- or multi-line choice changed since it was
    // made, for example after SetPassword. A failed create leaves the field closed and sends no
    // begin notice.
    if (!m_editor->IsCreated() || m_editor->GetStyle().multiLine != style.multiLine) {
        if (!m_editor->Create(style)) {
            return;
        }
    }
    m_editor->SetRect(GetTextRect());
    EditWndOptions o;
    o.limit = m_limit;
    o.passwordChar = m_password ? m_passwordChar : 0;
    o.readOnly = m_readOnly != 0;
    o.digitsOnly = DigitsOnly();
    o.enabled = true;
    // An m_editBack of 0xFFFFFFFF gives both colours the editor's defaults.
    o.textColour = m_editBack == 0xFFFFFFFF ? NativeEdit::kDefaultColour : GetTextColor();
    o.backColour = m_editBack == 0xFFFFFFFF ? NativeEdit::kDefaultColour : m_editBack;
    o.fontFace = m_fontName;
    o.fontSize = m_fontSize;
    o.bold = (m_fontStyle & FontStyleBold) != 0;
    o.italic = (m_fontStyle & FontStyleItalic) != 0;
    m_editor->Apply(o);
    m_editor->GetNative()->SetWordWrap(m_wordWrap != 0);
    m_editor->SetText(m_title.GetString());
    m_editor->Show();
    // Editing starts with the selection placed at the end of the text.
    m_editor->SetSelection(m_title.GetLength(), -1);
    m_editor->Focus();
    m_focused = 1;
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
}

void MRichEdit::HideEdit() {
    // Focus is cleared even when no editor is open. The text is read before hiding, and
    // SetEditText records undo and marks the field modified only if the text differs.
    m_focused = 0;
    if (!EditorOpen()) {
        return;
    }
    const std::wstring text = m_editor->GetText();
    m_editor->Hide();
    SetEditText(text.c_str());
    UpdateControl(TRUE);
    SendMessageW(NOTIFY_EDITEND, 0, 0);
}

BOOL MRichEdit::SetControlFocus(BOOL focus) {
    if (!m_enabled) {
        return 0;
    }
    if (focus) {
        m_state = 2;
        ShowEdit();
    } else {
        m_state = 0;
        HideEdit();
    }
    UpdateControl(FALSE);
    return 1;
}

void MRichEdit::SetControlEnabled(BOOL enabled) {
    if (!enabled) {
        // Closing the editor first keeps its text before the field is disabled.
        HideEdit();
    }
    MPanel::SetControlEnabled(enabled);
    m_state = m_enabled ? 0 : 3;
    UpdateControl(FALSE);
}

void MRichEdit::SetControlVisible(BOOL visible) {
    if (!visible) {
        HideEdit();
    }
    MPanel::SetControlVisible(visible);
}

void MRichEdit::SetControlRect(CRect rect) {
    if (rect == m_rect) {
        return;
    }
    MPanel::SetControlRect(rect);
    if (EditorOpen()) {
        m_editor->SetRect(GetTextRect());
    }
}

BOOL MRichEdit::OnControlMouseMove(UINT, CPoint pt) {
    // State 2 (focused) is not replaced by hover states.
    if (!m_enabled || m_state == 2) {
        return 0;
    }
    const int state = m_rect.PtInRect(pt) ? 1 : 0;
    if (state != m_state) {
        m_state = state;
        UpdateControl(FALSE);
        return 1;
    }
    return 0;
}

BOOL MRichEdit::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    // This only notifies the parent; opening the editor is left to SetControlFocus.
    SendMessageW(NOTIFY_LBUTTONDOWN, 0, 0);
    return 1;
}

BOOL MRichEdit::OnControlLButtonUp(UINT, CPoint) {
    return m_enabled ? 1 : 0;
}

void MRichEdit::DrawText(Canvas& c, const CRect& box, int frame) {
    CString text = m_title;
    Color colour = m_textColor;
    if (text.IsEmpty()) {
        // An empty text shows the hint in the hint colour. A password shows one m_passwordChar per
        // char.
        text = m_hint;
        colour = m_hintColour;
    } else if (m_password) {
        text = CString(std::wstring(m_title.size(), m_passwordChar).c_str());
    }
    if (text.IsEmpty()) {
        return;
    }
    if (frame == 3) {
        colour = Color(0xFF808080);
    }
    // Multi-line text wraps at words from the top. Single-line text is centred vertically and ends
    // in an ellipsis when it does not fit.
    const UINT format = m_multiLine ? (DT_WORDBREAK | DT_EDITCONTROL | DT_TOP | m_hAlign)
                                    : (DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | m_hAlign);
    c.DrawText(text, box, GetGDIFont(), colour, format);
}

void MRichEdit::DrawControl(Canvas& target, CRect) {
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // A redraw renders all four frames side by side into a bitmap 4 * w wide, each over a copy of
    // what lies beneath the control. Every paint then copies the frame for m_state; for example,
    // with w 100, frame 2 is x 200..300.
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
                // Skins with fewer frames reuse their last one: with m_stateCount 2, frames 2 and
                // 3 both use skin frame 1.
                const int f = std::min(i, std::max(m_stateCount, 1) - 1);
                c.DrawImageNine(m_image->GetImage()->GetBitmap(), CRect(i * w, 0, (i + 1) * w, h),
                                CRect(f * m_frameWidth, 0, (f + 1) * m_frameWidth, m_frameHeight),
                                m_corner);
            }
            CRect box = area;
            box.OffsetRect(i * w, 0);
            DrawText(c, box, i);
            c.Restore();
        }
    }
    const int shown = std::clamp(m_state, 0, 3);
    target.CopyBitmap(m_memBitmap, CRect(shown * w, 0, (shown + 1) * w, h), m_rect.left,
                      m_rect.top);
}

void MRichEdit::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::TextEntry;
    info.description = m_hint.GetString();
    info.text = m_password ? std::wstring(m_title.GetLength(), m_passwordChar)
                           : std::wstring(m_title.GetString());
    if (!m_readOnly) {
        info.states |= kAccessibleEditable;
    }
}

BOOL MRichEdit::SetAccessibleText(const std::wstring& text) {
    if (m_readOnly || !m_enabled) {
        return 0;
    }
    // The text is cut to the limit before use. When the editor was open it is closed through
    // EndEditing; otherwise NOTIFY_EDITEND is sent directly.
    const std::wstring typed = m_limit > 0 ? text.substr(0, static_cast<size_t>(m_limit)) : text;
    const bool open = EditorOpen();
    PutText(CString(typed.c_str()), true, true);
    if (open) {
        EndEditing(*this, false, false);
    } else {
        SendMessageW(NOTIFY_EDITEND, 0, 0);
    }
    return 1;
}

}  // namespace Quorl
