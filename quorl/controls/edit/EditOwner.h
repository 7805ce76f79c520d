#pragma once

#include <vector>

#include "quorl/core/CString.h"
#include "quorl/platform/NativeEdit.h"

namespace Quorl {

class MControl;

// The control whose text an in-place editor (CEditWnd and its kin) edits. The editor copies
// typed text into it and tells it how the user left the field.
class EditOwner {
public:
    virtual ~EditOwner() = default;
    // The control itself, for its manager, host window and parent.
    virtual MControl* EditControl() = 0;
    // The committed text, without closing the editor.
    virtual CString GetTitleEx() = 0;
    // Stores the text (no repaint, no editor update).
    virtual void SetEditText(const wchar_t* text) = 0;
    virtual void HideEdit() = 0;
    // Whether typed characters reach the editor (keys always do).
    virtual bool AcceptsChars() const { return true; }
    // Escape: the text the field had when the editor opened comes back.
    virtual void RestoreOpeningText() {}
    virtual std::vector<NativeEditMenuItem> EditMenu() { return {}; }
    virtual void EditMenuCommand(int) {}
};

// Ends the owner's editing session: the next (or previous) tab stop of the window takes the
// focus when asked for and there is one, else the owner just loses it. Closing goes through
// the paint manager's focus when the owner holds it, so both agree afterwards.
void EndEditing(EditOwner& owner, bool toNextField, bool backwards);

}  // namespace Quorl
