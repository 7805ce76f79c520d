// The device worker asks for repaints of a panel's area while the UI thread changes the panel's
// children: layout, enabling, message offering and removal hold the panel's control lock, and
// ask for their own repaints only after releasing it. (Animation ticks walk the children on the
// UI thread only.)
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "quorl/controls/container/MPanel.h"
#include "quorl/paint/ControlTestSupport.h"

namespace Quorl {
namespace {

using Testing::HostWindow;
using Testing::ProbeControl;

TEST(MPanelThreadTest, RepaintRequestsFromAnotherThreadWhileChildrenChange) {
    HostWindow host(CRect(0, 0, 400, 300));
    auto* panel = new MPanel(&host, 50, CRect(20, 20, 220, 120), TRUE);
    host.manager.AddControl(panel);
    auto addRow = [&](int i) {
        auto* row =
            new ProbeControl(panel, 100 + UINT(i), CRect(20, 20 + 20 * i, 220, 40 + 20 * i));
        panel->AddControl(row);
        return row;
    };
    for (int i = 0; i < 20; ++i) {
        addRow(i);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    // The worker keeps the rect it was given, as WorkerRepaint does.
    const CRect area = panel->GetRect();
    std::thread worker([&] {
        while (!stop) {
            host.manager.OnControlUpdate(area, TRUE, panel);
            ++passes;
        }
    });
    for (int round = 0; round < 200; ++round) {
        MControl* extra = addRow(20 + round % 20);
        panel->SetRect(panel->GetRect());
        panel->SetEnabled(round % 2);
        panel->OnWindowMessage(WM_USER, 0, 0);
        EXPECT_TRUE(panel->RemoveControl(extra));
    }
    // At least a few passes overlapped the changes.
    while (passes < 50) {
        std::this_thread::yield();
    }
    stop = true;
    worker.join();
    panel->SetRect(panel->GetRect());
    EXPECT_EQ(panel->GetVirtualHeight(), 400);
    EXPECT_EQ(panel->GetControls().size(), 22u);
}

}  // namespace
}  // namespace Quorl
