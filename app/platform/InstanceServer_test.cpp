// The instance socket between a running copy and the processes that ask things of it.

#include "app/platform/InstanceServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "app/platform/InstanceClient.h"
#include "app/startup/Trace.h"
#include "tests/support/RawSocketClient.h"
#include "tests/support/TempFolder.h"

namespace {

// What reached the handler and the trace, from the listener thread.
class Record {
public:
    // Runs on the listener thread and captures this; the fixture declares record before server, so
    // the server is destroyed first and the pointer stays valid while it listens.
    InstanceServer::Handler Handler() {
        return [this](InstanceRequest request) {
            std::lock_guard guard(lock_);
            requests_.push_back(request);
        };
    }
    // Returns a copy taken under the lock, so the test can compare it while the listener may still
    // be appending.
    std::vector<InstanceRequest> Requests() {
        std::lock_guard guard(lock_);
        return requests_;
    }
    void Trace(std::string_view text) {
        std::lock_guard guard(lock_);
        traces_.emplace_back(text);
    }
    // Lets each case in a loop check only the traces its own exchange produced.
    void ForgetTraces() {
        std::lock_guard guard(lock_);
        traces_.clear();
    }
    // True when any collected trace contains part as a substring.
    bool Traced(const std::string& part) {
        std::lock_guard guard(lock_);
        for (const std::string& t : traces_) {
            if (t.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex lock_;
    std::vector<InstanceRequest> requests_;
    std::vector<std::string> traces_;
};

class InstanceServerTest : public ::testing::Test {
protected:
    // Every trace is routed into record for the life of the fixture.
    InstanceServerTest() {
        SetTraceHook([this](std::string_view text) { record.Trace(text); });
    }
    // Stops the server first so that no handler or trace reaches record after this; the hook is
    // then cleared because it captures this.
    ~InstanceServerTest() override {
        server.Stop();
        SetTraceHook({});
    }
    // The place the server is expected to choose under XDG_RUNTIME_DIR, checked against Path in
    // the first test.
    std::string SocketPath() const { return runtime / "Talvane.sock"; }

    // Declared before env, which reads its path, and before server, so the folder exists before
    // anything starts listening.
    TempFolder runtime;
    ScopedEnv env{"XDG_RUNTIME_DIR", runtime.Path()};
    Record record;
    InstanceServer server;
};

TEST_F(InstanceServerTest, EachKnownRequestReachesTheHandlerAndIsAnsweredOk) {
    ASSERT_TRUE(server.Start(record.Handler())) << server.Problem();
    EXPECT_EQ(server.Path(), SocketPath());
    // The handler is expected to have run by the time each answer comes back, since the comparison
    // below does not wait; vector equality also checks order.
    const std::vector<InstanceRequest> sent = {
        InstanceRequest::kComeForward, InstanceRequest::kQuit, InstanceRequest::kReloadTexts};
    for (InstanceRequest request : sent) {
        EXPECT_TRUE(SendInstanceRequest(request));
    }
    EXPECT_EQ(record.Requests(), sent);
}

TEST_F(InstanceServerTest, TwentyClientsInARowAreAllServed) {
    ASSERT_TRUE(server.Start(record.Handler()));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(SendInstanceRequest(InstanceRequest::kComeForward)) << i;
    }
    EXPECT_EQ(record.Requests().size(), 20u);
}

TEST_F(InstanceServerTest, WhatIsNoKnownRequestIsRefusedAndTraced) {
    ASSERT_TRUE(server.Start(record.Handler()));
    struct Case {
        const char* what;
        std::string line;
        const char* trace;
    };
    // Matching is exact: capitals, an argument or a leading space refuse the word. The last two
    // cases bound the length: kMaxInstanceLine bytes counting the end of line are read and judged,
    // while one more byte is refused as too long.
    const Case cases[] = {
        {"garbage", std::string("\x01\xff\x00zz\n", 6), "unknown request"},
        {"unknown word", "hide\n", "unknown request"},
        {"known word in capitals", "SHOW\n", "unknown request"},
        {"known word with an argument", "quit now\n", "unknown request"},
        {"known word after a space", " show\n", "unknown request"},
        {"empty line", "\n", "unknown request"},
        {"over-long line without an end", std::string(kMaxInstanceLine + 40, 's'), "too long"},
        {"over-long line", std::string(kMaxInstanceLine, 's') + "\n", "too long"},
        {"longest line", std::string(kMaxInstanceLine - 1, 's') + "\n", "unknown request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.ForgetTraces();
        EXPECT_EQ(ExchangeInstanceLine(SocketPath(), c.line), std::string(kInstanceAnswerRefused));
        EXPECT_TRUE(record.Traced(c.trace));
    }
    // None of the refused lines reached the handler, and a proper request afterwards shows the
    // server still serves.
    EXPECT_TRUE(record.Requests().empty());
    EXPECT_TRUE(SendInstanceRequest(InstanceRequest::kQuit));
    EXPECT_EQ(record.Requests(), std::vector{InstanceRequest::kQuit});
}

TEST_F(InstanceServerTest, ASilentConnectionDoesNotHoldUpTheNextClient) {
    // An idle time far beyond the client's timeout: only a server that serves connections side
    // by side answers the second client while the first stays silent.
    ASSERT_TRUE(server.Start(record.Handler(), 600000));
    // One connection sends nothing and the other an unfinished word, so both stay open while the
    // real client asks.
    RawClient silent(SocketPath());
    ASSERT_TRUE(silent.Connected());
    RawClient partial(SocketPath());
    ASSERT_TRUE(partial.Connected());
    EXPECT_TRUE(partial.Send("sho"));
    EXPECT_TRUE(SendInstanceRequest(InstanceRequest::kComeForward));
    EXPECT_EQ(record.Requests(), std::vector{InstanceRequest::kComeForward});
}

TEST_F(InstanceServerTest, ConnectionsWithoutARequestAreClosedAndForgotten) {
    // An idle limit of 50, so the silent connections below are closed within the test.
    ASSERT_TRUE(server.Start(record.Handler(), 50));
    {
        // Closed at the end of this block, before sending anything, to show that a vanished client
        // does not disturb the server.
        RawClient gone(SocketPath());
        ASSERT_TRUE(gone.Connected());
    }
    RawClient silent(SocketPath());
    RawClient partial(SocketPath());
    // No end of line; the server may have closed it already.
    partial.Send("quit");
    // An empty string, not a missing answer: the server closed the connection without writing.
    EXPECT_EQ(silent.ReadToEnd(), "");
    EXPECT_EQ(partial.ReadToEnd(), "");
    EXPECT_TRUE(record.Traced("no request within the time"));
    EXPECT_TRUE(record.Requests().empty());
    // The closed connections left nothing behind that stops the next client.
    EXPECT_TRUE(SendInstanceRequest(InstanceRequest::kReloadTexts));
    EXPECT_EQ(record.Requests(), std::vector{InstanceRequest::kReloadTexts});
}

TEST_F(InstanceServerTest, AStaleSocketIsReplacedByAPrivateOne) {
    // A socket file whose listener is gone, as a killed copy leaves it.
    {
        // Binding creates the socket file; closing without listening leaves the file with nobody
        // behind it.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, SocketPath().c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    // Against the stale file the client fails rather than reporting an answer.
    EXPECT_FALSE(SendInstanceRequest(InstanceRequest::kComeForward));
    // Not even a careless umask opens it to others.
    const mode_t old = umask(0);
    const bool started = server.Start(record.Handler());
    umask(old);
    ASSERT_TRUE(started) << server.Problem();
    struct stat st;
    ASSERT_EQ(lstat(SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(SendInstanceRequest(InstanceRequest::kComeForward));
    server.Stop();
    // Stop removes the socket file, so a later client finds nothing to connect to.
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_FALSE(SendInstanceRequest(InstanceRequest::kComeForward));
}

TEST_F(InstanceServerTest, StopEndsTheListenerWhileAClientIsConnected) {
    // The long idle limit means only Stop can end the connection below.
    ASSERT_TRUE(server.Start(record.Handler(), 600000));
    RawClient client(SocketPath());
    ASSERT_TRUE(client.Connected());
    // No end of line, so no request completes before Stop.
    EXPECT_TRUE(client.Send("show"));
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(client.ReadToEnd(), "");
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_TRUE(record.Requests().empty());
    // And it starts again.
    ASSERT_TRUE(server.Start(record.Handler()));
    EXPECT_TRUE(SendInstanceRequest(InstanceRequest::kQuit));
}

TEST_F(InstanceServerTest, AnotherUsersConnectionIsRefused) {
    if (getuid() != 0) {
        GTEST_SKIP() << "only root can connect as another user";
    }
    ASSERT_TRUE(server.Start(record.Handler()));
    // Open the way through the file system, so that only the server's own check is left.
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0711), 0);
    ASSERT_EQ(chmod(SocketPath().c_str(), 0666), 0);
    const pid_t pid = fork();
    // The child's exit codes tell the stages apart: 2 for setuid, 3 for connecting, 1 for an
    // unexpected answer, 0 for a close without answer.
    if (pid == 0) {
        if (setuid(4242) != 0) {
            _exit(2);
        }
        RawClient client(SocketPath());
        if (!client.Connected()) {
            _exit(3);
        }
        client.Send("show\n");  // it may be closed already
        const std::optional<std::string> answer = client.ReadToEnd();
        _exit(answer && answer->empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(record.Traced("another user"));
    EXPECT_TRUE(record.Requests().empty());
    // Nor does a client hand a request to a copy of another user.
    const pid_t asker = fork();
    if (asker == 0) {
        // An empty result from ExchangeInstanceLine here means the client refused to talk to a
        // server run by another user.
        _exit(setuid(4242) == 0 && !ExchangeInstanceLine(SocketPath(), "show\n") ? 0 : 1);
    }
    waitpid(asker, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(record.Requests().empty());
}

TEST_F(InstanceServerTest, WithoutASafeFolderNothingListens) {
    // Overrides the fixture's setting for this test only, pointing it at a plain file.
    ScopedEnv foreign("XDG_RUNTIME_DIR", runtime / "file");
    WriteFileText(runtime / "file", "");
    EXPECT_FALSE(server.Start(record.Handler()));
    EXPECT_NE(server.Problem().find("not a folder"), std::string::npos) << server.Problem();
    EXPECT_FALSE(server.Running());
}

// A JSON request of this version goes with its connection to the command handler, which
// answers it from a thread of its own, line by line, and may ask the client back.
TEST_F(InstanceServerTest, AJsonRequestIsHandedOverWithItsConnection) {
    // The hook starts one thread per request so that it returns at once; lock guards the vector
    // against the swap at the end of the test.
    std::vector<std::thread> served;
    std::mutex lock;
    ASSERT_TRUE(server.Start(
        record.Handler(), [&](InstanceMessage request, std::unique_ptr<InstanceConnection> client) {
            std::lock_guard guard(lock);
            served.emplace_back([request = std::move(request), client = std::move(client)] {
                // Null when the request carries no "args" list, hence the "none" fallback.
                const InstanceMessage::Strings* args = request.List("args");
                client->Queue(MakeInstanceMessage().Set("out", args ? args->front() : "none"));
                client->Queue(MakeInstanceMessage().Set("ask", "sure?"));
                // Waits for the client's reply to the question; an answer gives exit 0, none gives
                // exit 1.
                const std::optional<std::string> answer = client->ReadLine(20000);
                client->Queue(MakeInstanceMessage().Set("exit", answer ? 0 : 1));
                // Sends what is still queued before the thread ends and the connection is
                // destroyed.
                client->Flush(20000);
            });
        }));
    RawClient client(SocketPath());
    ASSERT_TRUE(client.Connected());
    client.Send(MakeInstanceMessage()
                    .Set("request", "cli")
                    .Set("args", InstanceMessage::Strings{"dpi"})
                    .Line());
    EXPECT_EQ(client.ReadLine(), R"({"version":1,"out":"dpi"})");
    EXPECT_EQ(client.ReadLine(), R"({"version":1,"ask":"sure?"})");
    client.Send("{\"answer\":\"y\"}\n");
    EXPECT_EQ(client.ReadLine(), R"({"version":1,"exit":0})");
    // Swapped out under the lock, then joined outside it.
    std::vector<std::thread> done;
    {
        std::lock_guard guard(lock);
        done.swap(served);
    }
    for (std::thread& t : done) {
        t.join();
    }
    // A JSON request goes only to the second handler, never to the word handler.
    EXPECT_TRUE(record.Requests().empty());
}

TEST_F(InstanceServerTest, JsonThatIsNotUnderstoodIsAnsweredWithAnError) {
    // Atomic because the hook would set it on another thread.
    std::atomic<bool> handed{false};
    ASSERT_TRUE(
        server.Start(record.Handler(),
                     [&](InstanceMessage, std::unique_ptr<InstanceConnection>) { handed = true; }));
    struct Case {
        const char* what;
        std::string line;
        const char* error;
    };
    const Case cases[] = {
        {"another version",
         R"({"version":3,"request":"cli"})"
         "\n",
         "version 3"},
        {"no version",
         R"({"request":"cli"})"
         "\n",
         "no protocol version"},
        {"an unknown request",
         R"({"version":1,"request":"show"})"
         "\n",
         "no such request"},
        {"broken JSON", "{\"version\":1,\n", "not understood"},
        {"longer than the limit", "{" + std::string(kMaxInstanceRequest, ' ') + "}\n",
         "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(SocketPath());
        ASSERT_TRUE(client.Connected());
        client.Send(c.line);
        // The server closes after its error, so reading to the end collects the whole answer.
        const std::optional<std::string> answer = client.ReadToEnd();
        ASSERT_TRUE(answer);
        const std::optional<InstanceMessage> message =
            InstanceMessage::Parse(answer->substr(0, answer->find('\n')));
        ASSERT_TRUE(message) << *answer;
        EXPECT_EQ(message->Number("version"), kInstanceProtocolVersion);
        ASSERT_NE(message->Text("error"), nullptr) << *answer;
        EXPECT_NE(message->Text("error")->find(c.error), std::string::npos) << *answer;
    }
    EXPECT_FALSE(handed);
    // The word requests still work beside them.
    EXPECT_TRUE(SendInstanceRequest(InstanceRequest::kComeForward));
}

// A client that stops reading is given up once its unread answer grows too large, without
// holding up the thread that answers it.
TEST_F(InstanceServerTest, AClientThatDoesNotReadIsGivenUp) {
    // Keeping the connection lets the hook return while the test goes on writing to a client that
    // never reads.
    std::unique_ptr<InstanceConnection> kept;
    std::mutex lock;
    ASSERT_TRUE(server.Start(record.Handler(),
                             [&](InstanceMessage, std::unique_ptr<InstanceConnection> client) {
                                 std::lock_guard guard(lock);
                                 kept = std::move(client);
                             }));
    RawClient client(SocketPath());
    client.Send(MakeInstanceMessage().Set("request", "cli").Line());
    // Waits up to 2000 × 10 ms, twenty seconds, for the connection to be handed over.
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard guard(lock);
            if (kept != nullptr) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard guard(lock);
    ASSERT_NE(kept, nullptr);
    const std::string chunk(64 * 1024, 'x');
    size_t queued = 0;
    // The client never reads, so queued data piles up; the loop ends when the connection gives up
    // or at twice the limit.
    while (!kept->Gone() && queued < 2 * InstanceConnection::kMaxQueued) {
        kept->Queue(MakeInstanceMessage().Set("out", chunk));
        queued += chunk.size();
    }
    // Not given up too early: at least kMaxQueued minus one 64 KiB chunk was queued first.
    EXPECT_GE(queued, InstanceConnection::kMaxQueued - chunk.size());
    EXPECT_TRUE(kept->Gone());
    // After giving up, a flush fails instead of waiting out its time.
    EXPECT_FALSE(kept->Flush(1000));
}

}  // namespace
