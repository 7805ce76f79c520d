// The worker's view handed on to the window and to watches beside it.
#include "app/console/SessionViewFanOut.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/device/RecordingSessionView_test.h"

namespace {

TEST(SessionViewFanOutTest, ALateViewStartsFromTheLastStateAndFollowsUntilDetached) {
    RecordingSessionView window, watch;
    SessionViewFanOut views(window);
    views.SetStatusText(52);
    views.SetBatteryInfo(40, 0);
    views.SetBatteryInfo(85, 1);
    views.SetCurrentDpiLevel(2);
    views.LoadPerformanceSettings();  // a refresh is no state: not replayed
    views.Attach(watch);
    EXPECT_EQ(watch.Calls(),
              (std::vector<std::string>{"status 52", "battery 85 1", "dpi-level 2"}));
    EXPECT_EQ(views.BatteryLevel(), 85);
    watch.Clear();
    views.CheckReportRateButton(3);
    views.Detach(watch);
    views.SetCurrentDpiLevel(4);
    EXPECT_EQ(watch.Calls(), std::vector<std::string>{"rate 3"});
    EXPECT_TRUE(window.Saw("dpi-level 4"));
    EXPECT_TRUE(window.Saw("refresh performance"));
    // The empty gauge of a mouse that is gone is no level.
    views.SetBatteryInfo(0, 2);
    EXPECT_FALSE(views.BatteryLevel());
}

// Views come and go on other threads while the worker reports: each sees a whole run of calls
// from its attach on, never one after its detach.
TEST(SessionViewFanOutTest, ViewsAttachAndDetachWhileTheWorkerReports) {
    RecordingSessionView window;
    SessionViewFanOut views(window);
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) {
            views.SetCurrentDpiLevel(i % 5);
        }
    });
    for (int round = 0; round < 50; ++round) {
        RecordingSessionView watch;
        views.Attach(watch);
        views.Detach(watch);
        const size_t seen = watch.Calls().size();
        views.SetStatusText(51);
        EXPECT_EQ(watch.Calls().size(), seen);
    }
    worker.join();
    EXPECT_EQ(window.Calls().size(), 2050u);
}

}  // namespace
