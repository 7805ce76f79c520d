#pragma once

// Reads and closes the message boxes an action opens, on the headless back end.
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/CUIMessageBox.h"
#include "quorl/window/MDialog.h"

// Arm() before the action: the first modal loop that runs dispatches the watcher's message,
// which notes the open boxes and cancels them. An action that opens no box leaves the message
// queued; Seen() hands it the queue first, so that it notes nothing.
class MessageBoxWatcher : public Quorl::MDialog {
public:
    using Texts = std::vector<std::pair<std::wstring, std::wstring>>;

    MessageBoxWatcher() { Create(nullptr, L"MessageBoxWatcher", 0, 0, Quorl::CRect(0, 0, 10, 10)); }
    ~MessageBoxWatcher() override { DestroyWindow(); }

    void Arm() {
        seen_.clear();
        PostMessageW(kLook, 0, 0);
    }
    // The boxes seen since Arm(), after the queue has run.
    const Texts& Seen() {
        Quorl::MSG msg;
        auto& platform = Quorl::Platform::Current();
        while (platform.PeekMessage(msg, true)) {
            platform.DispatchMessage(msg);
        }
        return seen_;
    }

    Quorl::LRESULT OnWindowMessage(Quorl::UINT msg, Quorl::WPARAM wParam,
                                   Quorl::LPARAM lParam) override {
        if (msg == kLook) {
            const Texts open = OpenMessageBoxTexts();
            seen_.insert(seen_.end(), open.begin(), open.end());
            CloseMessageBoxes();
            return 0;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }

private:
    static constexpr Quorl::UINT kLook = Quorl::WM_USER + 77;
    Texts seen_;
};
