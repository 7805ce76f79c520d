#pragma once

#include <functional>
#include <set>
#include <string>

#include "quorl/core/BaseTypes.h"

// The window's key presses and releases for a capture field (the button page's key and fire-key
// fields, the macro step editor's key field): while a field holds the focus, the window hands its
// key messages here before any control sees them, so Tab, Enter and Escape are captured too. Keys
// arrive as Windows virtual-key codes with the names of the key tables. Runs on the UI thread.
class KeyCapture {
public:
    // Capture targets: the key panel's field, the fire panel's field and the macro step
    // editor's key field.
    static constexpr int kKeyPanelTarget = 10;
    static constexpr int kFirePanelTarget = 11;
    static constexpr int kMacroStepTarget = 12;

    struct Key {
        int virtualKey = 0;  // the generic Shift, Ctrl and Alt as their left-hand keys
        std::wstring name;   // empty for a key without a usage
        bool down = false;
    };
    using Sink = std::function<void(const Key&)>;

    // The field of this target takes the keys from now on; keys held before are forgotten.
    void Start(int target, Sink sink);
    // The field of this target was left; another target's capture stays.
    void Stop(int target);
    bool Active() const { return target_ != 0; }
    int Target() const { return target_; }

    // A window message; true when it was a key message taken by the capture.
    bool TakeMessage(Quorl::UINT msg, Quorl::WPARAM wParam, Quorl::LPARAM lParam);
    // The window lost the keyboard: releases of the keys held now go elsewhere.
    void ForgetHeldKeys() { held_.clear(); }
    bool IsHeld(int virtualKey) const { return held_.count(virtualKey) != 0; }
    bool AnyHeld() const { return !held_.empty(); }

private:
    int target_ = 0;
    Sink sink_;
    std::set<int> held_;
};

// Whether the message is one of the four key messages.
bool IsKeyMessage(Quorl::UINT msg);
