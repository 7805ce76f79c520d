// The completion hook of the task queue, with a worker thread of its own.

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/device/DeviceTaskQueue.h"
#include "app/device/DeviceTrace.h"

namespace {

using namespace std::chrono_literals;

TEST(DeviceTaskQueueTest, EachWaiterGetsTheResultOfItsOwnTask) {
    DeviceTaskQueue tasks;
    std::atomic<bool> stop{false};
    // Odd codes "fail", so a mixed-up result shows.
    std::thread worker([&] {
        while (!stop) {
            if (auto entry = tasks.TryPopEntry()) {
                tasks.Finish(entry->ticket, entry->task.code % 2 == 0);
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    });
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int code = 9; code <= 16; ++code) {  // codes that need no values
        callers.emplace_back([&, code] {
            tasks.Push(99);  // untracked work in between
            const uint64_t ticket = tasks.PushTracked(code);
            std::optional<bool> ok = tasks.WaitFinished(ticket, 30s);
            if (!ok || *ok != (code % 2 == 0)) {
                ++wrong;
            }
        });
    }
    for (std::thread& t : callers) {
        t.join();
    }
    stop = true;
    worker.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(tasks.Empty());
}

TEST(DeviceTaskQueueTest, WaitingEndsWithoutAResultWhenNoWorkerRuns) {
    DeviceTaskQueue tasks;
    const uint64_t ticket = tasks.PushTracked(9);
    EXPECT_EQ(tasks.WaitFinished(ticket, 20ms), std::nullopt);
    // The untracked form still hands out the same code, and the ticket is kept for the worker.
    std::optional<DeviceTaskQueue::Entry> entry = tasks.TryPopEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->task.code, 9);
    EXPECT_EQ(entry->ticket, ticket);
    tasks.Finish(entry->ticket, true);
    EXPECT_EQ(tasks.WaitFinished(ticket, 20ms), std::optional<bool>(true));
    // A result is handed out once.
    EXPECT_EQ(tasks.WaitFinished(ticket, 1ms), std::nullopt);
}

TEST(DeviceTaskQueueTest, ATaskWithValuesOutOfRangeIsRefusedAndTracedWhenQueued) {
    std::vector<std::string> traced;
    SetDeviceTraceHook([&](std::string_view text) { traced.emplace_back(text); });
    DeviceTaskQueue tasks;
    tasks.SetLimits({12});  // the model describes buttons 0-11
    auto task = [](int code, int button, int mode, int mask, int profile = -1) {
        PageTask t = MakeTask(code);
        t.button = button;
        t.lightingMode = mode;
        t.sendMask = mask;
        t.profile = profile;
        return t;
    };
    const struct {
        PageTask task;
        const char* reason;  // empty: accepted
    } cases[] = {
        {task(kTaskSendButton, 11, -1, -1), ""},
        {task(kTaskSendButton, 12, -1, -1), "task 6: button 12"},
        {task(kTaskResetButton, -1, -1, -1), "task 7: button -1"},
        {task(kTaskSendLighting, -1, 6, kSendAll), ""},
        {task(kTaskSendLighting, -1, -1, kSendMode), ""},  // the mode the mouse shows
        {task(kTaskSendLighting, -1, 7, kSendMode), "task 8: lighting mode 7"},
        {task(kTaskSendLighting, -1, 2, 0x08), "task 8: send mask 8"},
        {task(kTaskSendLighting, -1, 2, -1), "task 8: send mask -1"},
        {task(kTaskProfileSwitch, -1, -1, -1, 6), "task 5: profile 6"},
        {task(kTaskSendDpi, -1, -1, -1, 0), "task 9: profile 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        traced.clear();
        const bool accepted = *c.reason == '\0';
        EXPECT_EQ(tasks.Push(c.task), accepted);
        EXPECT_EQ(tasks.Size(), accepted ? 1u : 0u);
        if (accepted) {
            EXPECT_TRUE(traced.empty());
        } else {
            ASSERT_EQ(traced.size(), 1u);
            EXPECT_EQ(traced[0].rfind(c.reason, 0), 0u) << traced[0];
        }
        tasks.TryPop();
    }
    // A refused tracked task gets no ticket, and waiting for it fails at once.
    const uint64_t ticket = tasks.PushTracked(task(kTaskSendButton, 40, -1, -1));
    EXPECT_EQ(ticket, 0u);
    EXPECT_EQ(tasks.WaitFinished(ticket, 30s), std::optional(false));
    EXPECT_TRUE(tasks.Empty());
    SetDeviceTraceHook({});
}

TEST(DeviceTaskQueueTest, TheWakeDescriptorIsReadableExactlyWhileATaskWaits) {
    DeviceTaskQueue tasks;
    auto readable = [&] {
        pollfd p{tasks.WakeFd(), POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    };
    int told = 0;
    tasks.SetPushListener([&] { ++told; });
    EXPECT_FALSE(readable());
    tasks.Push(9);
    tasks.Push(10);
    EXPECT_TRUE(readable());
    tasks.TryPop();
    EXPECT_TRUE(readable());
    tasks.TryPop();
    EXPECT_FALSE(readable());
    EXPECT_FALSE(tasks.PushIfEmpty(99) && tasks.PushIfEmpty(99));
    EXPECT_TRUE(readable());
    EXPECT_EQ(told, 3);
    tasks.SetPushListener(nullptr);
}

}  // namespace

// Profile switches in quick succession: the mouse gets only the last of those not yet run,
// in the place of the first, and a tracked one is left for its waiter.
TEST(DeviceTaskQueueTest, ALaterProfileSwitchReplacesOneStillWaiting) {
    auto switchTo = [](int profile) {
        PageTask task = MakeTask(kTaskProfileSwitch);
        task.profile = profile;
        return task;
    };
    DeviceTaskQueue tasks;
    const uint64_t tracked = tasks.PushTracked(switchTo(1));
    EXPECT_TRUE(tasks.PushReplacing(switchTo(2)));
    tasks.Push(kTaskSendDpi);
    EXPECT_TRUE(tasks.PushReplacing(switchTo(3)));
    EXPECT_TRUE(tasks.PushReplacing(switchTo(4)));
    EXPECT_FALSE(tasks.PushReplacing(switchTo(9)));

    std::vector<std::pair<int, int>> run;
    while (auto entry = tasks.TryPopEntry()) {
        run.emplace_back(entry->task.code, entry->task.profile);
        if (entry->ticket == tracked) {
            EXPECT_EQ(entry->task.profile, 1);
        }
    }
    const std::vector<std::pair<int, int>> expected = {
        {kTaskProfileSwitch, 1}, {kTaskProfileSwitch, 4}, {kTaskSendDpi, -1}};
    EXPECT_EQ(run, expected);
}
