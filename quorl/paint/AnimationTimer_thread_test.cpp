#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "quorl/paint/ControlTestSupport.h"

namespace Quorl {
namespace {

using Testing::HostWindow;
using Testing::ProbeControl;

// Generous: the sanitizer builds on a shared machine are slow.
constexpr auto kPatience = std::chrono::seconds(60);

// Counts ticks in plain fields and asks for a repaint, as animated controls do.
class Ticker : public MControl {
public:
    Ticker(MObject* parent, UINT id, CRect rect) : MControl(parent, id, rect, TRUE, TRUE, TRUE) {
        SetRunTimer(TRUE);
    }
    int ticks = 0;
    bool offUiThread = false;
    std::thread::id uiThread = std::this_thread::get_id();
    void DrawControl(Canvas& target, CRect) override {
        if (!GetUpdate()) {
            UpdateMemDC(target, m_rect.Width(), m_rect.Height());
            m_memBitmap.Clear(0xFF202020);
        }
        target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
    }
    BOOL OnControlTimer() override {
        ++ticks;
        offUiThread = offUiThread || std::this_thread::get_id() != uiThread;
        m_rect.OffsetRect(ticks % 2 ? 1 : -1, 0);  // a plain field the UI thread also reads
        UpdateControl(FALSE);
        return 1;
    }
    LONG OnControlUpdate(CRect rect, BOOL update, MControl* control) override {
        return m_parent ? m_parent->OnControlUpdate(rect, update, control) : 0;
    }
};

// A timer of the same period beside the manager's: counts the periods that went by.
class PeriodCounter : public CMTimer {
public:
    ~PeriodCounter() override { StopTimerThread(); }
    void OnMTimer(UINT) override {
        {
            std::lock_guard guard(m_lock);
            ++m_periods;
        }
        m_changed.notify_all();
    }
    bool WaitFor(int periods) {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, kPatience, [&] { return m_periods >= periods; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_periods = 0;
};

// Waits in the UI thread's queue for the first animation tick, leaving it there.
bool WaitForPendingTick(HostWindow& host) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    MSG msg;
    while (std::chrono::steady_clock::now() < until) {
        if (host.platform->PeekMessage(msg, false) && msg.message == WM_QUORL_ANIMATIONTICK) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

// Under ThreadSanitizer: the ticks must not race with the UI thread's edits of the tree.
TEST(AnimationTimerThreadTest, TicksRunOnTheUiThreadWhileItEditsTheTree) {
    HostWindow host(CRect(0, 0, 300, 200));
    auto* container =
        static_cast<Ticker*>(host.manager.AddControl(new Ticker(&host, 1, CRect(0, 0, 300, 200))));
    host.manager.AddMTimer(container);
    ASSERT_NE(host.manager.SetMTimer(1), 0u);

    const auto until = std::chrono::steady_clock::now() + kPatience;
    int round = 0;
    while (container->ticks < 50 || round < 100) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "only " << container->ticks;
        ++round;
        MControl* child = container->AddControl(
            new Ticker(container, 100 + round % 50, CRect(round % 200, 10, round % 200 + 20, 30)));
        auto* top = host.manager.AddControl(new Ticker(&host, 1000 + round, CRect(5, 5, 25, 25)));
        host.manager.AddMTimer(top);
        container->SetVisible(round % 4 != 0);
        top->SetVisible(round % 3 != 0);
        host.Drain();
        if (round % 3 == 0) {
            container->RemoveControl(child);
        }
        host.manager.RemoveControl(top);
        if (round % 10 == 0) {
            container->RemoveAllControl();
        }
        container->SetVisible(TRUE);
        host.Drain();
    }
    EXPECT_FALSE(container->offUiThread);
    host.manager.KillMTimer();
    const int before = container->ticks;
    host.Drain();  // a tick still queued when the timer was killed is dropped
    EXPECT_EQ(container->ticks, before);
}

TEST(AnimationTimerThreadTest, ABusyUiThreadGetsOneTickForManyPeriods) {
    HostWindow host(CRect(0, 0, 100, 100));
    auto* probe = host.Add(1, CRect(0, 0, 20, 20));
    probe->SetRunTimer(TRUE);
    host.manager.AddMTimer(probe);
    host.Drain();
    ASSERT_NE(host.manager.SetMTimer(1), 0u);
    ASSERT_TRUE(WaitForPendingTick(host));
    PeriodCounter periods;
    ASSERT_NE(periods.SetTimer(1, CString(), FALSE), 0u);
    ASSERT_TRUE(periods.WaitFor(30));  // the UI thread is busy meanwhile

    int queuedTicks = 0;
    std::vector<MSG> queued;
    MSG msg;
    while (host.platform->PeekMessage(msg, true)) {
        queuedTicks += msg.message == WM_QUORL_ANIMATIONTICK;
        queued.push_back(msg);
    }
    EXPECT_EQ(queuedTicks, 1);
    EXPECT_EQ(probe->timerTicks, 0);  // nothing ticked off the UI thread
    for (const MSG& m : queued) {
        host.platform->DispatchMessage(m);
    }
    EXPECT_EQ(probe->timerTicks, 1);

    // Once served, the next period queues a tick again.
    ASSERT_TRUE(WaitForPendingTick(host));
    host.Drain();
    EXPECT_GE(probe->timerTicks, 2);
    host.manager.KillMTimer();
}

// A control that would tick, and the window's timer at 1 ms; the control is not animated yet.
ProbeControl* AddProbeAndStartTheTimer(HostWindow& host) {
    auto* probe = host.Add(1, CRect(0, 0, 20, 20));
    probe->SetRunTimer(TRUE);
    host.Drain();
    EXPECT_NE(host.manager.SetMTimer(1), 0u);
    return probe;
}

TEST(AnimationTimerThreadTest, NothingAnimatedWakesNothingUntilAControlIsAdded) {
    HostWindow host(CRect(0, 0, 100, 100));
    auto* probe = AddProbeAndStartTheTimer(host);
    PeriodCounter periods;
    ASSERT_NE(periods.SetTimer(1, CString(), FALSE), 0u);
    ASSERT_TRUE(periods.WaitFor(30));
    MSG msg;
    int queuedTicks = 0;
    while (host.platform->PeekMessage(msg, true)) {
        queuedTicks += msg.message == WM_QUORL_ANIMATIONTICK;
    }
    EXPECT_EQ(queuedTicks, 0);

    host.manager.AddMTimer(probe);
    EXPECT_TRUE(WaitForPendingTick(host));
    host.manager.KillMTimer();
}

TEST(AnimationTimerThreadTest, AHiddenWindowRestsUntilItIsShownAgain) {
    HostWindow host(CRect(0, 0, 100, 100));
    auto* probe = AddProbeAndStartTheTimer(host);
    host.manager.AddMTimer(probe);
    ASSERT_TRUE(WaitForPendingTick(host));

    host.platform->ShowWindow(host.hwnd, SW_HIDE);
    PeriodCounter periods;
    ASSERT_NE(periods.SetTimer(1, CString(), FALSE), 0u);
    ASSERT_TRUE(periods.WaitFor(30));
    EXPECT_TRUE(host.manager.IsResting());
    host.Drain();  // a tick posted before the timer saw the window hidden
    const int ticked = probe->timerTicks;
    ASSERT_TRUE(periods.WaitFor(60));
    host.Drain();
    EXPECT_EQ(probe->timerTicks, ticked);

    // Shown again: its first paint wakes the timer.
    host.platform->ShowWindow(host.hwnd, SW_SHOW);
    host.Drain();
    EXPECT_FALSE(host.manager.IsResting());
    EXPECT_TRUE(WaitForPendingTick(host));
    host.manager.KillMTimer();
}

TEST(AnimationTimerThreadTest, TimersAreFoundByIdAndKilledOneByOne) {
    HostWindow host;
    const UINT a = host.manager.SetMTimer(50);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(CMTimer::GetMTimer(a), &host.manager);
    EXPECT_TRUE(host.manager.GetTimerIsRun(a));
    EXPECT_EQ(static_cast<CMTimer&>(host.manager).SetTimer(0, L"none", FALSE), 0u);
    const UINT b = static_cast<CMTimer&>(host.manager).SetTimer(50, L"named", TRUE);
    EXPECT_TRUE(host.manager.IsAppTimer(b));
    EXPECT_EQ(host.manager.GetTimerName(b), L"named");
    EXPECT_EQ(static_cast<CMTimer&>(host.manager).KillTimer(a), 1u);
    EXPECT_EQ(static_cast<CMTimer&>(host.manager).KillTimer(CString(L"named")), 0u);
    EXPECT_EQ(CMTimer::GetMTimer(a), nullptr);
}

}  // namespace
}  // namespace Quorl
