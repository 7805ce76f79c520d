#pragma once

#include <mutex>
#include <thread>

#include "quorl/core/MControl.h"
#include "quorl/paint/PaintManager.h"

namespace Quorl {

// For controls the device worker changes: a repaint asked for on the UI thread goes the usual
// way; one from another thread goes to the manager, which keeps it for its UI thread's next
// paint, with the rect as last set on the UI thread.
class WorkerRepaint {
public:
    explicit WorkerRepaint(CRect rect) : m_rect(rect), m_uiThread(std::this_thread::get_id()) {}

    void SetRect(CRect rect) {
        std::lock_guard guard(m_lock);
        m_rect = rect;
    }
    void Request(MControl& control, PaintManager* manager) {
        if (std::this_thread::get_id() == m_uiThread) {
            control.UpdateControl(TRUE);
            return;
        }
        if (!manager) {
            return;
        }
        CRect rect;
        {
            std::lock_guard guard(m_lock);
            rect = m_rect;
        }
        manager->OnControlUpdate(rect, TRUE, &control);
    }

private:
    std::mutex m_lock;
    CRect m_rect;
    std::thread::id m_uiThread;
};

}  // namespace Quorl
