#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "quorl/device/StatusTestSupport.h"

namespace Quorl {
namespace {

using Testing::BatteryTest;

// The device worker reports the battery while the window paints: the values arrive whole and
// the last one is what the gauge finally shows.
TEST_F(BatteryTest, ReportsFromAnotherThreadAreDrawnOnTheUIThread) {
    std::atomic<bool> done{false};
    std::atomic<int> changes{0};
    std::thread worker([&] {
        for (int i = 0; i < 400; ++i) {
            changes += battery->SetBatteryInfo((i * 7) % 101, i % 3) ? 1 : 0;
            if (i % 50 == 0) {
                std::this_thread::yield();
            }
        }
        // The last report, then once more: the repeat changes nothing.
        changes += battery->SetBatteryInfo(30, 1) ? 1 : 0;
        EXPECT_FALSE(battery->SetBatteryInfo(30, 1));
        done = true;
    });
    int paints = 0;
    while (!done || paints < 5) {
        Paint();
        ++paints;
    }
    worker.join();
    EXPECT_GT(changes.load(), 300);
    EXPECT_EQ(battery->GetLevel(), 30);
    EXPECT_EQ(battery->GetState(), 1);
    // The pending repaint is served by the next paint on this thread.
    EXPECT_EQ(LitSegments(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(ChargeShown());
}

}  // namespace
}  // namespace Quorl
