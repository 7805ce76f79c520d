/*
 * An in-memory NativeEdit that holds the text, the selection, the flags and the font and colour
 * settings, and lets tests act as a user. Type, Paste and ReplaceSelection all end in Insert,
 * which applies digits-only and the limit. SetText applies only the limit and, for single-line
 * edits, newline removal. The listener hears OnEditChanged after each call that really changes the
 * text, and key presses and menu choices are forwarded to it. The clipboard is one static string
 * shared by every instance.
 */
#include "quorl/platform/HeadlessEdit.h"

#include <algorithm>

#include "quorl/core/Utf8.h"
#include "quorl/platform/EditInput.h"

namespace Quorl {

HeadlessEdit::HeadlessEdit(const NativeEditStyle& style, NativeEditListener* listener)
    : style_(style), listener_(listener) {}

// Hiding a focused edit also drops its focus, so the listener hears OnEditKillFocus.
void HeadlessEdit::Show(bool show) {
    visible_ = show;
    if (!show && focused_) {
        LoseFocus();
    }
}

// Ignored while hidden or disabled; gaining focus notifies nobody.
void HeadlessEdit::Focus() {
    if (visible_ && enabled_) {
        focused_ = true;
    }
}

// The limit cuts before newlines go. With limit 5, single-line "ab\ncde" becomes "ab\ncd" and then
// "abcd". Digits-only is not applied. The caret always lands at the end, and the listener is told
// only if the text differs.
void HeadlessEdit::SetText(const std::wstring& text) {
    std::wstring cut = limit_ > 0 && static_cast<int>(text.size()) > limit_
                           ? text.substr(0, static_cast<std::size_t>(limit_))
                           : text;
    if (!style_.multiLine) {
        cut.erase(std::remove(cut.begin(), cut.end(), L'\n'), cut.end());
    }
    bool changed = cut != text_;
    text_ = cut;
    selStart_ = selEnd_ = static_cast<int>(text_.size());
    if (changed && listener_) {
        listener_->OnEditChanged();
    }
}

// start is clamped to [0, length]; a negative end means the end of the text; otherwise end is kept
// between start and length. For length 5, (3, 1) gives 3..3.
void HeadlessEdit::SetSelection(int start, int end) {
    int length = static_cast<int>(text_.size());
    selStart_ = std::clamp(start, 0, length);
    selEnd_ = end < 0 ? length : std::clamp(end, selStart_, length);
}

void HeadlessEdit::SetFont(const std::wstring& face, int pixelSize, bool, bool) {
    fontFace_ = face;
    fontSize_ = pixelSize;
}

void HeadlessEdit::SetColours(DWORD text, DWORD background) {
    textColour_ = text;
    backColour_ = background;
}

// Needs a visible, focused, enabled and writable edit that accepts characters, as a keystroke
// would.
void HeadlessEdit::Type(const std::wstring& chars) {
    if (!visible_ || !focused_ || !enabled_ || readOnly_ || !acceptChars_) {
        return;
    }
    Insert(CleanEditInput(std::wstring_view(chars), style_.multiLine));
}

// room is the limit minus the text kept outside the selection. With limit 10, 8 characters and 2
// selected, room is 4. A limit of 0 means none. When nothing survives, the text, the selection and
// the listener are left untouched.
void HeadlessEdit::Insert(const std::wstring& cleaned) {
    std::wstring accepted;
    for (wchar_t ch : cleaned) {
        if (digitsOnly_ && (ch < L'0' || ch > L'9')) {
            continue;
        }
        accepted += ch;
    }
    int room = limit_ > 0 ? limit_ - (static_cast<int>(text_.size()) - (selEnd_ - selStart_))
                          : static_cast<int>(accepted.size());
    if (room < static_cast<int>(accepted.size())) {
        accepted.resize(static_cast<std::size_t>(std::max(room, 0)));
    }
    if (accepted.empty()) {
        return;
    }
    text_.replace(static_cast<std::size_t>(selStart_),
                  static_cast<std::size_t>(selEnd_ - selStart_), accepted);
    selStart_ = selEnd_ = selStart_ + static_cast<int>(accepted.size());
    if (listener_) {
        listener_->OnEditChanged();
    }
}

void HeadlessEdit::GetSelection(int& start, int& end) const {
    start = selStart_;
    end = selEnd_;
}

// Unlike Type, this needs neither focus, visibility nor enabled state. If cleaning leaves nothing,
// the selection is deleted instead.
void HeadlessEdit::ReplaceSelection(const std::wstring& text) {
    if (readOnly_) {
        return;
    }
    const std::wstring cleaned = CleanEditInput(std::wstring_view(text), style_.multiLine);
    if (cleaned.empty()) {
        DeleteSelection();
    } else {
        Insert(cleaned);
    }
}

// An empty selection leaves the shared clipboard as it was. Text is stored as UTF-8 bytes, like
// SetClipboard's input.
void HeadlessEdit::Copy() {
    // A password is never copied out, as with the real entry.
    if (selEnd_ > selStart_ && passwordChar_ == 0) {
        clipboard_ = WideToUtf8(text_.substr(static_cast<std::size_t>(selStart_),
                                             static_cast<std::size_t>(selEnd_ - selStart_)));
    }
}

// Copy's password check would already stop the copy; this check also keeps the selection from
// being deleted.
void HeadlessEdit::Cut() {
    if (readOnly_ || passwordChar_ != 0) {
        return;
    }
    Copy();
    DeleteSelection();
}

// Focus and visibility are not required, unlike Type.
void HeadlessEdit::Paste() {
    if (!enabled_ || readOnly_ || !acceptChars_) {
        return;
    }
    Insert(CleanEditInput(std::string_view(clipboard_), style_.multiLine));
}

void HeadlessEdit::DeleteSelection() {
    if (readOnly_ || selEnd_ <= selStart_) {
        return;
    }
    text_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    selEnd_ = selStart_;
    if (listener_) {
        listener_->OnEditChanged();
    }
}

void HeadlessEdit::PressTab(bool backwards) {
    if (focused_ && listener_) {
        listener_->OnEditTab(backwards);
    }
}

std::vector<NativeEditMenuItem> HeadlessEdit::OpenContextMenu() {
    return listener_ ? listener_->OnEditMenu() : std::vector<NativeEditMenuItem>{};
}

void HeadlessEdit::ChooseMenuItem(int id) {
    if (listener_) {
        listener_->OnEditMenuCommand(id);
    }
}

// In a multi-line edit, Enter goes through Type, so the read-only, enabled and limit rules apply
// to the newline too.
void HeadlessEdit::PressEnter() {
    if (!focused_) {
        return;
    }
    if (style_.multiLine) {
        Type(L"\n");
    } else if (listener_) {
        listener_->OnEditEnter();
    }
}

void HeadlessEdit::PressEscape() {
    if (focused_ && listener_) {
        listener_->OnEditEscape();
    }
}

void HeadlessEdit::LoseFocus() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    if (listener_) {
        listener_->OnEditKillFocus();
    }
}

std::wstring HeadlessEdit::DisplayedText() const {
    if (passwordChar_ != 0) {
        return std::wstring(text_.size(), passwordChar_);
    }
    return text_;
}

}  // namespace Quorl
