// Animation ticks walk a panel's children on the timer thread while the UI thread changes
// them: layout, enabling, message offering and removal all hold the panel's control lock.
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

TEST(MPanelThreadTest, TicksWhileChildrenAreLaidOutEnabledAndRemoved) {
    HostWindow host(CRect(0, 0, 400, 300));
    auto* panel = new MPanel(&host, 50, CRect(20, 20, 220, 120), TRUE);
    host.manager.AddControl(panel);
    auto addRow = [&](int i) {
        auto* row =
            new ProbeControl(panel, 100 + UINT(i), CRect(20, 20 + 20 * i, 220, 40 + 20 * i));
        row->SetRunTimer(TRUE);
        panel->AddControl(row);
        return row;
    };
    for (int i = 0; i < 20; ++i) {
        addRow(i);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::thread ticker([&] {
        while (!stop) {
            panel->OnTimer();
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
    ticker.join();
    panel->SetRect(panel->GetRect());
    EXPECT_EQ(panel->GetVirtualHeight(), 400);
    EXPECT_EQ(panel->GetControls().size(), 22u);
}

}  // namespace
}  // namespace Quorl
