#pragma once

#include <string>
#include <vector>

#include "quorl/core/BaseTypes.h"
#include "quorl/core/Geometry.h"

namespace Quorl {

enum class EditAlign { Left, Center, Right };

// One context-menu entry; id 0 is a separator. '&' marks the mnemonic.
struct NativeEditMenuItem {
    int id = 0;
    std::wstring label;
    bool enabled = true;
};

struct NativeEditStyle {
    bool multiLine = false;
    EditAlign align = EditAlign::Left;
};

// Told about what the user does in a native edit; called on the UI thread.
class NativeEditListener {
public:
    virtual ~NativeEditListener() = default;
    virtual void OnEditChanged() {}
    // The focus moved to another part of the host window (not when a menu or another window
    // takes the keyboard for a while).
    virtual void OnEditKillFocus() {}
    // Enter in a single-line edit (in a multi-line one Enter starts a new line).
    virtual void OnEditEnter() {}
    virtual void OnEditEscape() {}
    // Tab or Shift+Tab: the owner moves the focus on instead of the edit taking the key.
    virtual void OnEditTab(bool /*backwards*/) {}
    // The items of the edit's context menu (empty: the platform's own menu), asked for each
    // time it opens; a chosen item comes back as OnEditMenuCommand.
    virtual std::vector<NativeEditMenuItem> OnEditMenu() { return {}; }
    virtual void OnEditMenuCommand(int /*id*/) {}
};

// A native text entry placed over a region of its host window: real input methods, selection
// and clipboard. Colours are COLORREF (0x00BBGGRR); kDefaultColour keeps the platform's.
class NativeEdit {
public:
    static constexpr DWORD kDefaultColour = 0xFFFFFFFF;

    virtual ~NativeEdit() = default;

    // Client coordinates of the host window.
    virtual void SetRect(const CRect& rect) = 0;
    virtual CRect GetRect() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Focus() = 0;
    virtual bool HasFocus() const = 0;

    // Changes made here notify OnEditChanged as typing does.
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::wstring GetText() const = 0;
    // start..end in characters, end -1 = to the end of the text.
    virtual void SetSelection(int start, int end) = 0;

    virtual void SetFont(const std::wstring& face, int pixelSize, bool bold, bool italic) = 0;
    virtual void SetColours(DWORD text, DWORD background) = 0;
    // Most characters the user can enter; 0 = no limit. A longer text set by code is cut.
    virtual void SetLimit(int characters) = 0;
    virtual int GetLimit() const = 0;
    // Shows this character for every one typed; 0 shows the text.
    virtual void SetPasswordChar(wchar_t ch) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetDigitsOnly(bool digitsOnly) = 0;
    // When false every typed character is swallowed (keys still move the caret).
    virtual void SetAcceptChars(bool accept) = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // ---- selection and clipboard (the rich edit's operations) ----
    // start..end in characters, start <= end.
    virtual void GetSelection(int& start, int& end) const = 0;
    // Replaces the selection (or inserts at the caret) as typing would, within the limit.
    virtual void ReplaceSelection(const std::wstring& text) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void DeleteSelection() = 0;
    virtual bool CanPaste() const = 0;
    // Multi-line edits wrap at words unless told otherwise.
    virtual void SetWordWrap(bool /*wrap*/) {}
};

}  // namespace Quorl
