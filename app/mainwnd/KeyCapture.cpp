#include "app/mainwnd/KeyCapture.h"

#include "app/buttonfunctions/KeyCodes.h"
#include "quorl/platform/Messages.h"

using namespace Quorl;

bool IsKeyMessage(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP;
}

void KeyCapture::Start(int target, Sink sink) {
    target_ = target;
    sink_ = std::move(sink);
    held_.clear();
}

void KeyCapture::Stop(int target) {
    if (target != target_) {
        return;
    }
    target_ = 0;
    sink_ = nullptr;
    // A key held while the field was left is not held for the next capture.
    held_.clear();
}

bool KeyCapture::TakeMessage(UINT msg, WPARAM wParam, LPARAM) {
    if (!Active() || !IsKeyMessage(msg)) {
        return false;
    }
    const CapturedKey key = CaptureKey(static_cast<int>(wParam));
    const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    if (down && !held_.insert(key.virtualKey).second) {
        return true;  // auto-repeat of a held key
    }
    if (!down) {
        held_.erase(key.virtualKey);
    }
    // The sink may end this capture; it runs on a copy.
    const Sink sink = sink_;
    if (sink) {
        sink(Key{key.virtualKey, key.name, down});
    }
    return true;
}
