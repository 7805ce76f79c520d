#pragma once

#include <atomic>

#include "quorl/window/MDialog.h"

// The small busy indicator shown while the mouse model changes. The opener keeps the
// pointer; the device worker closes it with DoOK, which only posts.
class WaitDlg : public Quorl::MDialog {
public:
    static constexpr Quorl::UINT kGifId = 30;
    static constexpr int kSize = 102;

    // Centres it on the parent's window and runs it modally; returns the modal result.
    Quorl::UINT Show(Quorl::HWND parent);
    // True from the creation of its window on; safe to ask from any thread.
    bool IsShown() const { return m_shown.load(); }

    void InitUI(Quorl::CRect rect) override;
    Quorl::BOOL OnInitDialog() override;

private:
    std::atomic<bool> m_shown{false};
};
