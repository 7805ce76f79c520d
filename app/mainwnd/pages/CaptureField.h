#pragma once

#include "quorl/controls/edit/MEdit.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/platform/VirtualKeys.h"

// A key field that shows a captured key: it opens no editor, so the window keeps the keyboard,
// and it tells its parent when it takes the focus (30) and when it loses it or is hidden (29),
// which start and stop the capture. With capturing off it is a plain field with its editor
// (the macro step editor's field, which also takes a typed delay).
class CaptureField : public Quorl::MEdit {
public:
    CaptureField(Quorl::MObject* parent, Quorl::UINT id)
        : MEdit(parent, id, Quorl::CRect(), L"", TRUE, TRUE) {
        SetReadOnly(TRUE);
        SetAlignment(1);
    }

    // A field that has the focus loses it first, so a capture never outlives its mode.
    void SetCapturing(bool capturing) {
        if (capturing == capturing_) {
            return;
        }
        SetControlFocus(FALSE);
        capturing_ = capturing;
        SetReadOnly(capturing ? TRUE : FALSE);
    }
    bool IsCapturing() const { return capturing_; }

    Quorl::BOOL SetControlFocus(Quorl::BOOL focus) override {
        if (!capturing_) {
            return MEdit::SetControlFocus(focus);
        }
        if (!m_enabled || (focus != 0) == (m_focused != 0)) {
            return 0;
        }
        m_focused = focus ? 1 : 0;
        m_state = focus ? 2 : 0;
        UpdateControl(FALSE);
        SendMessageW(focus ? Quorl::NOTIFY_EDITBEGIN : Quorl::NOTIFY_EDITEND, 0, 0);
        return 1;
    }
    // Once a capture has taken its key the field keeps the focus without the keyboard; Enter
    // (or Space), like a press on it, asks for the next capture.
    Quorl::BOOL OnControlKeyDown(Quorl::UINT key, Quorl::UINT repeat,
                                 Quorl::UINT modifier) override {
        if (capturing_ && m_focused && modifier == 0 &&
            (key == static_cast<Quorl::UINT>(Quorl::VK_RETURN) ||
             key == static_cast<Quorl::UINT>(Quorl::VK_SPACE))) {
            SendMessageW(Quorl::NOTIFY_EDITBEGIN, 0, 0);
            return 1;
        }
        return capturing_ ? 0 : MEdit::OnControlKeyDown(key, repeat, modifier);
    }
    void SetControlVisible(Quorl::BOOL visible) override {
        if (!visible) {
            SetControlFocus(FALSE);  // a hidden field captures nothing
        }
        MEdit::SetControlVisible(visible);
    }
    Quorl::BOOL OnControlLButtonDown(Quorl::UINT flags, Quorl::CPoint pt) override {
        const Quorl::BOOL handled = MEdit::OnControlLButtonDown(flags, pt);
        // The manager may still name the field as focused after it was hidden.
        if (capturing_ && handled && !m_focused) {
            SetControlFocus(TRUE);
        } else if (capturing_ && handled) {
            // A press on the field that kept the focus after its capture: the next capture.
            SendMessageW(Quorl::NOTIFY_EDITBEGIN, 0, 0);
        }
        return handled;
    }
    Quorl::BOOL OnControlLButtonUp(Quorl::UINT flags, Quorl::CPoint pt) override {
        const Quorl::BOOL handled = MEdit::OnControlLButtonUp(flags, pt);
        if (capturing_ && m_focused) {
            m_state = 2;  // the capturing frame while it has the focus
            UpdateControl(FALSE);
        }
        return handled;
    }

private:
    bool capturing_ = true;
};
