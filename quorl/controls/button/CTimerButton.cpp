/*
 * Runs a repeating timer through the paint manager under kTimerKey and sends NOTIFY_CLICKED on
 * each tick while running.
 */
#include "quorl/controls/button/CTimerButton.h"

#include "quorl/paint/PaintManager.h"

namespace Quorl {

CTimerButton::CTimerButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CTimerButton::~CTimerButton() {
    SetRun(FALSE);
}

BOOL CTimerButton::SetRun(BOOL run) {
    if (!m_manager) {
        m_running = 0;
        // Without a manager nothing can start: a start returns 0, and a stop returns 1 because it
        // is already stopped.
        return run ? 0 : 1;
    }
    if (run && !m_running) {
        // m_running holds SetTimer's result, so a failed start stays stopped and returns 0.
        m_running = m_manager->SetTimer(this, kTimerKey, m_intervalMs);
        // A start while already running falls through to return 1 and keeps the old interval.
        return m_running;
    }
    if (!run && m_running) {
        m_manager->KillTimer(this, kTimerKey);
        m_running = 0;
    }
    return 1;
}

BOOL CTimerButton::OnControlTimer() {
    // Ticks that arrive after a stop are ignored.
    if (!m_running) {
        return 0;
    }
    SendMessageW(NOTIFY_CLICKED, 0, 0);
    return 1;
}

}  // namespace Quorl
