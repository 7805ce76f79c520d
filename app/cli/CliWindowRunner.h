#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "app/platform/InstanceConnection.h"
#include "app/platform/InstanceMessage.h"

struct DeviceList;
class DeviceRuntime;
class SessionViewFanOut;

// What the commands run for talvane-cli need of the window they run in.
class CliWindow {
public:
    virtual ~CliWindow() = default;
    virtual DeviceRuntime& Runtime() = 0;
    virtual const DeviceList& Devices() = 0;
    // The worker's view, which watches attach to.
    virtual SessionViewFanOut& WorkerViews() = 0;
    // From any thread: the pages show the store again, as after a sync.
    virtual void RefreshPagesFromStore() = 0;
    // From any thread: the call runs on the UI thread once the window has started, or is
    // dropped when the window closes first.
    virtual void CallOnUiThread(std::function<void()> call) = 0;
    // From any thread: the model's rules of profiles by application changed in their file.
    virtual void AutoProfileRulesChanged() = 0;
};

// Runs, in the window's process, the talvane-cli commands that clients hand over the instance
// socket: one at a time, in the order they came (as two runs alone would take turns at the
// store and the mouse), the same command code against the window's store, task queue and
// worker, with what it prints sent back. A command that asks its client a question gives up
// its turn until the answer comes, so a question left open holds up nobody; the commands run
// on a few threads for that. A watch runs on a thread of its own until its client
// ends it. The UI thread never waits for any of it: a command that changed the store asks the
// window to refresh its pages afterwards. Too many waiting commands or watches are refused with
// a message, as is a command for other folders or another mouse than the window's.
class CliWindowRunner {
public:
    static constexpr size_t kMaxWaiting = 64;
    static constexpr size_t kMaxWatches = 8;
    // Commands that may wait for their client's answer at once, and one more.
    static constexpr size_t kCommandThreads = 8;

    explicit CliWindowRunner(CliWindow& window);
    ~CliWindowRunner();
    CliWindowRunner(const CliWindowRunner&) = delete;
    CliWindowRunner& operator=(const CliWindowRunner&) = delete;

    // From the instance socket's listener thread; never waits.
    void Take(InstanceMessage request, std::unique_ptr<InstanceConnection> client);
    // Ends the watches, lets the running command end (its waits end at once) and answers the
    // waiting ones that the window is closing. Before the window goes.
    void Stop();

private:
    struct Job {
        InstanceMessage request;
        std::unique_ptr<InstanceConnection> client;
    };

    void RunCommands();
    void Serve(Job& job, uint64_t ticket);
    // The store and the mouse are one command's at a time, in the order the commands came.
    void TakeTurn(uint64_t ticket);
    void GiveUpTurn();
    // Until the window has started its device side; false when it closes first.
    bool WaitForWindowStart();
    void Forget(InstanceConnection* client);
    void JoinEndedWatches();  // lock held

    CliWindow& window_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> windowStarted_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    uint64_t nextTicket_ = 0;
    std::set<uint64_t> wantTurn_;
    bool turnTaken_ = false;
    std::condition_variable turnFree_;
    // Connections being served, so that Stop can end their waits.
    std::set<InstanceConnection*> serving_;
    size_t watches_ = 0;
    std::vector<std::thread> watchThreads_;
    // Watch threads that have ended, to be joined.
    std::vector<std::thread::id> endedWatches_;
    std::vector<std::thread> commandThreads_;
};
