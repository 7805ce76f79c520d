/*
 * Runs talvane-cli requests inside the window's process. Take sorts each request: watches get a
 * thread of their own, other commands go into a bounded queue drained by a fixed pool of command
 * threads. Each queued command gets a ticket when it is dequeued, and the store and mouse are held
 * by one ticket at a time, lowest waiting ticket first. Serve parses the request, checks it
 * against the window's folders, runs the ordinary command code through a RequestHost and streams
 * output back as messages. Stop answers the queued commands, wakes the ones being served and joins
 * all threads.
 */
#include "app/cli/CliWindowRunner.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "app/cli/CliCommands.h"
#include "app/cli/CliHost.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliRequest.h"
#include "app/cli/CliSession.h"
#include "app/console/SessionViewFanOut.h"
#include "app/device/DeviceConnector.h"
#include "app/devicedesc/DeviceList.h"
#include "app/platform/InstanceProtocol.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Trace.h"
#include "app/store/DeviceDataDB.h"

namespace {

// A person answers a question in this time, or the answer is no.
constexpr int kAnswerMs = 10 * 60 * 1000;
// A client that does not take its answer in this time is given up.
constexpr int kFlushMs = 5000;
// A watch takes no turn: it only shows what the worker reports.
constexpr uint64_t kNoTurn = UINT64_MAX;

// The window as one command sees it, with its client's end.
class RequestHost : public CliHost {
public:
    // While the client is asked, the command's turn goes to the others.
    struct Turn {
        // giveUp releases the runner's turn and take waits for it again; for a watch both do
        // nothing.
        std::function<void()> giveUp, take;
    };

    RequestHost(CliWindow& window, InstanceConnection& client, std::string folder,
                const std::atomic<bool>& stopping, Turn turn)
        : window_(window),
          client_(client),
          folder_(std::move(folder)),
          stopping_(stopping),
          turn_(std::move(turn)) {}

    DeviceRuntime& Runtime() override { return window_.Runtime(); }
    const DeviceList& Devices() override { return window_.Devices(); }
    // While connected, the connector's type is used; otherwise the stored device type is resolved
    // through the device list.
    int DeviceType() override {
        DeviceRuntime& runtime = window_.Runtime();
        // The connector follows the window's model choice; without one the window chose as
        // the program's start does.
        if (runtime.IsConnectedUp()) {
            return runtime.Connector().CurrentType();
        }
        return window_.Devices().SelectDeviceType(ReadDeviceType());
    }
    const std::string& ClientFolder() override { return folder_; }
    // The question is queued to the client and the turn is released for up to ten minutes of
    // waiting. An unreadable line, a message that does not parse or one without an "answer" text
    // all count as no answer.
    std::optional<std::string> Ask(const std::string& question) override {
        client_.Queue(MakeInstanceMessage().Set("ask", question));
        turn_.giveUp();
        const std::optional<std::string> line = client_.ReadLine(kAnswerMs);
        // The turn is taken back before the answer is used, so the command resumes only when it
        // again holds the store and mouse.
        turn_.take();
        const std::optional<InstanceMessage> answer =
            line ? InstanceMessage::Parse(*line) : std::nullopt;
        const std::string* text = answer ? answer->Text("answer") : nullptr;
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
    // The view receives the worker's reports until the client leaves or is woken by Stop, and is
    // detached before this returns.
    void Watch(HeadlessSessionView& view) override {
        window_.WorkerViews().Attach(view);
        client_.ServeUntilGone();
        window_.WorkerViews().Detach(view);
    }
    std::pair<std::wstring, std::wstring> FirmwareVersions() override {
        return window_.WorkerViews().FirmwareVersions();
    }
    std::optional<int> BluetoothBatteryLevel() override {
        return window_.WorkerViews().BatteryLevel();
    }
    bool Stopping() override { return stopping_; }
    void AutoProfileRulesChanged() override { window_.AutoProfileRulesChanged(); }

private:
    CliWindow& window_;
    InstanceConnection& client_;
    std::string folder_;
    const std::atomic<bool>& stopping_;
    Turn turn_;
};

// Parses the arguments as Serve will, so a request counts as a watch only when its first command
// word is watch; a missing argument list or a parse error makes it an ordinary command.
bool IsWatch(const InstanceMessage& request) {
    const InstanceMessage::Strings* args = request.List("args");
    if (args == nullptr) {
        return false;
    }
    CliOptions options;
    std::vector<const char*> argv = {"talvane-cli"};
    for (const std::string& a : *args) {
        argv.push_back(a.c_str());
    }
    std::string error;
    return ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options, error) &&
           !options.words.empty() && options.words.front() == "watch";
}

// The count is read under the store's lock, so a command's changes are compared against a
// consistent total.
int64_t StoreChanges() {
    DeviceDataDB& store = DeviceDataDB::Instance();
    std::lock_guard guard(store.Lock());
    return store.TotalChanges();
}

}  // namespace

// All command threads start at once and sleep on wake_ until work or Stop arrives.
CliWindowRunner::CliWindowRunner(CliWindow& window) : window_(window) {
    for (size_t i = 0; i < kCommandThreads; ++i) {
        commandThreads_.emplace_back([this] { RunCommands(); });
    }
}

CliWindowRunner::~CliWindowRunner() {
    Stop();
}

void CliWindowRunner::Take(InstanceMessage request, std::unique_ptr<InstanceConnection> client) {
    const bool watch = IsWatch(request);
    std::lock_guard guard(lock_);
    // Finished watch threads are joined here and in Stop, because a thread cannot join itself.
    JoinEndedWatches();
    const char* refusal = nullptr;
    if (stopping_) {
        refusal = "Talvane is closing; nothing was done";
    } else if (watch && watches_ >= kMaxWatches) {
        refusal = "Talvane already streams to as many watches as it takes; nothing was done";
    } else if (!watch && waiting_.size() >= kMaxWaiting) {
        refusal = "Talvane has too many commands waiting; try again, nothing was done";
    }
    if (refusal != nullptr) {
        TraceFailure(std::string("talvane-cli request refused: ") + refusal);
        client->Queue(InstanceErrorAnswer(refusal));
        // A refusal is flushed without waiting, so the listener thread is not held up by a slow
        // client.
        client->Flush(0);
        return;
    }
    if (!watch) {
        waiting_.push_back({std::move(request), std::move(client)});
        wake_.notify_all();
        return;
    }
    ++watches_;
    // The job lives inside the thread's lambda. Serve runs with kNoTurn, so a watch never enters
    // the turn order.
    watchThreads_.emplace_back(
        [this, job = std::make_shared<Job>(Job{std::move(request), std::move(client)})] {
            Serve(*job, kNoTurn);
            std::lock_guard ended(lock_);
            --watches_;
            // The id is recorded under the lock so a later Take or Stop joins this thread; wake_
            // also releases Stop, which waits for watches_ to reach zero.
            endedWatches_.push_back(std::this_thread::get_id());
            wake_.notify_all();
        });
}

void CliWindowRunner::JoinEndedWatches() {
    for (std::thread::id id : endedWatches_) {
        auto found = std::find_if(watchThreads_.begin(), watchThreads_.end(),
                                  [id](const std::thread& t) { return t.get_id() == id; });
        if (found != watchThreads_.end()) {
            found->join();
            watchThreads_.erase(found);
        }
    }
    endedWatches_.clear();
}

// A second call returns early once stopping is set and the command threads are gone, so the
// destructor after an explicit Stop does nothing.
void CliWindowRunner::Stop() {
    std::deque<Job> unserved;
    {
        std::lock_guard guard(lock_);
        if (stopping_ && commandThreads_.empty()) {
            return;
        }
        stopping_ = true;
        // The queued jobs are taken out under the lock but answered after it, since queuing and
        // flushing to clients should not hold the lock.
        unserved.swap(waiting_);
        for (InstanceConnection* client : serving_) {
            // Waking the connections being served ends their waits for an answer or for a watch's
            // client.
            client->Wake();
        }
        wake_.notify_all();
    }
    for (Job& job : unserved) {
        job.client->Queue(InstanceErrorAnswer("Talvane is closing; nothing was done"));
        job.client->Flush(0);
    }
    for (std::thread& thread : commandThreads_) {
        thread.join();
    }
    commandThreads_.clear();
    std::unique_lock guard(lock_);
    // Watch threads end on their own once their clients are woken; each decrements watches_ and
    // notifies wake_.
    wake_.wait(guard, [this] { return watches_ == 0; });
    JoinEndedWatches();
}

void CliWindowRunner::RunCommands() {
    for (;;) {
        Job job;
        uint64_t ticket = 0;
        {
            std::unique_lock guard(lock_);
            // Stopping wins over queued work; the jobs were already swapped out and answered by
            // Stop.
            wake_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(waiting_.front());
            waiting_.pop_front();
            // Tickets are handed out in the order jobs leave the queue and are entered into
            // wantTurn_ at once. This fixes the order even if a later thread reaches TakeTurn
            // first.
            ticket = nextTicket_++;
            wantTurn_.insert(ticket);
        }
        Serve(job, ticket);
    }
}

void CliWindowRunner::TakeTurn(uint64_t ticket) {
    std::unique_lock guard(lock_);
    wantTurn_.insert(ticket);
    // A command proceeds only when no one holds the turn and its ticket is the lowest still
    // wanting one. A command coming back from a question re-enters with its old ticket: if 3
    // asked, 4 took the turn and 5 waits, then 3 goes as soon as 4 gives up, before 5.
    turnFree_.wait(guard, [&] { return !turnTaken_ && *wantTurn_.begin() == ticket; });
    wantTurn_.erase(ticket);
    turnTaken_ = true;
}

void CliWindowRunner::GiveUpTurn() {
    std::lock_guard guard(lock_);
    turnTaken_ = false;
    turnFree_.notify_all();
}

void CliWindowRunner::Forget(InstanceConnection* client) {
    std::lock_guard guard(lock_);
    serving_.erase(client);
}

// The result is kept in windowStarted_, so only the first commands wait on the UI thread.
bool CliWindowRunner::WaitForWindowStart() {
    if (windowStarted_) {
        return true;
    }
    // The socket listens before the window is made; a call that went through the UI thread
    // comes after the window's start, which connects the mouse and starts the worker.
    auto started = std::make_shared<std::promise<void>>();
    std::future<void> done = started->get_future();
    window_.CallOnUiThread([started] { started->set_value(); });
    // Waiting in 200 ms steps lets a Stop that starts in the meantime end the wait.
    while (!stopping_) {
        if (done.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
            continue;
        }
        try {
            done.get();
        } catch (const std::future_error&) {
            return false;  // the window closed with the call still queued
        }
        windowStarted_ = true;
        return true;
    }
    return false;
}

void CliWindowRunner::Serve(Job& job, uint64_t ticket) {
    InstanceConnection& client = *job.client;
    // A command's place in the order goes with it, however it ends.
    struct TurnQueued {
        CliWindowRunner& runner;
        uint64_t ticket;
        ~TurnQueued() {
            if (ticket != kNoTurn) {
                std::lock_guard guard(runner.lock_);
                runner.wantTurn_.erase(ticket);
                runner.turnFree_.notify_all();
            }
        }
    } queued{*this, ticket};
    if (!WaitForWindowStart()) {
        client.Queue(InstanceErrorAnswer("Talvane is closing; nothing was done"));
        client.Flush(0);
        return;
    }
    {
        std::lock_guard guard(lock_);
        if (stopping_) {
            client.Queue(InstanceErrorAnswer("Talvane is closing; nothing was done"));
            client.Flush(0);
            return;
        }
        // The stopping check and the insert happen under one lock, so Stop either sees this
        // connection and wakes it, or this call sees stopping and refuses.
        serving_.insert(&client);
    }
    std::string problem;
    const std::optional<CliRequest> request = CliRequest::From(job.request, problem);
    if (request) {
        // A request that parsed is still refused when it names other folders or another mouse than
        // the window's.
        problem = request->Mismatch(window_.Runtime().VirtualFolder());
    }
    if (!problem.empty()) {
        TraceFailure("talvane-cli request refused: " + problem);
        client.Queue(InstanceErrorAnswer(problem));
        client.Flush(kFlushMs);
        Forget(&client);
        return;
    }
    std::vector<const char*> argv = {"talvane-cli"};
    for (const std::string& a : request->args) {
        argv.push_back(a.c_str());
    }
    CliOptions options;
    std::string error;
    const bool parsed = ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    // Every printed line becomes its own "err" or "out" message on the client's connection, in the
    // order printed.
    const CliOutput::Sink sink = [&client](bool toError, const std::string& text) {
        client.Queue(MakeInstanceMessage().Set(toError ? "err" : "out", text));
    };
    // When this yields a code, the command itself is not run and that code alone is sent as the
    // exit.
    std::optional<int> code = CliBeforeCommand(parsed, error, options, sink);
    if (!code) {
        CliOutput out(options.json, sink);
        const bool takesTurns = ticket != kNoTurn;
        RequestHost host(window_, client, request->folder, stopping_,
                         {[this, takesTurns] {
                              if (takesTurns) {
                                  GiveUpTurn();
                              }
                          },
                          [this, ticket, takesTurns] {
                              if (takesTurns) {
                                  TakeTurn(ticket);
                              }
                          }});
        if (takesTurns) {
            TakeTurn(ticket);
        }
        // The store's change count is taken once this command holds the turn, so only its own
        // changes are compared.
        const int64_t before = StoreChanges();
        {
            CliSession session(options, out, &host);
            code = RunCliCommand(session);
        }
        // Only a command that changed the store makes the window refresh its pages, through a call
        // that does not wait for the UI thread.
        if (StoreChanges() != before) {
            window_.RefreshPagesFromStore();
        }
        if (takesTurns) {
            GiveUpTurn();
        }
    }
    // The exit code is always the last message; flushing waits up to kFlushMs before the client is
    // given up.
    client.Queue(MakeInstanceMessage().Set("exit", *code));
    client.Flush(kFlushMs);
    Forget(&client);
}
