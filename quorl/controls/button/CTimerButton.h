#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button that, while running, notifies 2 from a window timer at a fixed interval.
class CTimerButton : public MButton {
public:
    static constexpr UINT kTimerKey = 1;
    static constexpr UINT kDefaultIntervalMs = 500;

    CTimerButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                 BOOL enabled);
    ~CTimerButton() override;

    // Starts or stops the periodic notification; 0 when it cannot start (no window yet).
    BOOL SetRun(BOOL run);
    BOOL IsRun() const { return m_running; }
    // Takes effect at the next start.
    void SetInterval(UINT ms) { m_intervalMs = ms > 0 ? ms : 1; }
    BOOL OnControlTimer() override;

private:
    BOOL m_running = 0;
    UINT m_intervalMs = kDefaultIntervalMs;
};

}  // namespace Quorl
