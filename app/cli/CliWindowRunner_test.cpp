// The window's end of talvane-cli without a window: requests handed over as the listener hands
// them, run on the runner's thread over a store of their own, answered line by line.
#include "app/cli/CliWindowRunner.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/cli/CliRequest.h"
#include "app/console/SessionViewFanOut.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/devicedesc/DeviceList.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/platform/InstanceProtocol.h"
#include "app/platform/XdgPaths.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/RawSocketClient.h"
#include "tests/support/TempFolder.h"

namespace {

// A window without a mouse: no back end, the store open, the UI thread the caller's own.
class NoMouseWindow : public CliWindow {
public:
    DeviceRuntime& Runtime() override { return runtime_; }
    const DeviceList& Devices() override { return devices; }
    SessionViewFanOut& WorkerViews() override { return views_; }
    void RefreshPagesFromStore() override { ++refreshes; }
    void CallOnUiThread(std::function<void()> call) override { call(); }
    void AutoProfileRulesChanged() override {}

    DeviceList devices;
    std::atomic<int> refreshes{0};

private:
    DeviceRuntime runtime_;
    HeadlessSessionView shown_;
    SessionViewFanOut views_{shown_};
};

class CliWindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("TALVANE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string data = std::string(source) + "/data/";
        SetLanguageFolder(Quorl::Utf8ToWide(data + "language/"));
        SetCurrentLanguageId(kLanguageEnglish);
        ASSERT_TRUE(LoadDeviceList(Quorl::Utf8ToWide(data + "config.xml"), window.devices));
        std::filesystem::create_directories(folder / "data/Talvane/db");
        ASSERT_TRUE(OpenModelDatabase(window.devices.ModelName(101)));
    }
    void TearDown() override {
        runner.Stop();
        DeviceDataDB::Instance().CloseDeviceDatabase();
        SetLanguageFolder({});
    }
    // The answer's lines for a run of these arguments, until the runner closes.
    std::vector<std::string> Answer(std::vector<std::string> args,
                                    const std::string& data = XdgDataHome()) {
        CliRequest request{std::move(args), folder.Path(), XdgConfigHome(), data, ""};
        int ends[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        runner.Take(request.Message(), std::make_unique<InstanceConnection>(ends[0], ""));
        RawClient client(ends[1]);
        std::vector<std::string> lines;
        while (std::optional<std::string> line = client.ReadLine()) {
            lines.push_back(*line);
        }
        return lines;
    }

    TempFolder folder;
    ScopedEnv config{"XDG_CONFIG_HOME", folder / "config"};
    ScopedEnv dataHome{"XDG_DATA_HOME", folder / "data"};
    NoMouseWindow window;
    CliWindowRunner runner{window};
};

TEST_F(CliWindowRunnerTest, AStoreChangeIsAnsweredAndRefreshesThePages) {
    EXPECT_EQ(Answer({"macro", "new"}),
              (std::vector<std::string>{R"({"version":1,"out":"New macro 1\n"})",
                                        R"({"version":1,"exit":0})"}));
    EXPECT_EQ(window.refreshes, 1);
    // Reading changes nothing, so nothing is refreshed.
    const std::vector<std::string> list = Answer({"--json", "macro"});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0].find(R"(\"id\":1)"), std::string::npos) << list[0];
    EXPECT_EQ(window.refreshes, 1);
}

TEST_F(CliWindowRunnerTest, WhatCannotBeDoneIsAnsweredAsARunAloneWouldSayIt) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
        int exit;
    };
    const Case cases[] = {
        {{"dpi", "set", "1", "800"}, "without a way to reach the mouse", 1},
        {{"--model", "999", "dpi"}, "no model 999", 2},
        {{"--frobnicate"}, "unknown option --frobnicate", 2},
        {{"frobnicate"}, "unknown command frobnicate", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const std::vector<std::string> lines = Answer(c.args);
        ASSERT_FALSE(lines.empty());
        std::string all;
        for (const std::string& l : lines) {
            all += l;
        }
        EXPECT_NE(all.find(c.said), std::string::npos) << all;
        EXPECT_EQ(lines.back(), R"({"version":1,"exit":)" + std::to_string(c.exit) + "}");
    }
    EXPECT_EQ(window.refreshes, 0);
    // Another data folder than the window's: refused, nothing run.
    const std::vector<std::string> other = Answer({"macro", "new"}, folder / "elsewhere");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0].find("nothing was done"), std::string::npos) << other[0];
    EXPECT_EQ(window.refreshes, 0);
}

TEST_F(CliWindowRunnerTest, AChangeIsDoneOnlyIntoTheFileAtTheStoresPath) {
    auto all = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) {
            text += l + "\n";
        }
        return text;
    };
    const std::filesystem::path db = folder / "data/Talvane/db/Veyra_data.db";
    // The data folder removed while the window runs: the store is made again, as at start,
    // which is said, and the change goes into it.
    std::filesystem::remove_all(folder / "data/Talvane");
    std::vector<std::string> lines = Answer({"profile", "rename", "3", "After"});
    EXPECT_NE(all(lines).find("had gone; it was created again"), std::string::npos) << all(lines);
    EXPECT_EQ(lines.back(), R"({"version":1,"exit":0})");
    {
        DeviceDataDB reopened;
        std::wstring name;
        ASSERT_TRUE(std::filesystem::exists(db));
        ASSERT_TRUE(
            reopened.OpenDeviceDatabase(Quorl::Utf8ToWide(folder / "data/Talvane/"), L"Veyra"));
        EXPECT_TRUE(reopened.GetProfileName(3, name));
        EXPECT_EQ(name, L"After");
    }
    // Where no store can be made (a file in the data folder's place), the change is refused.
    std::filesystem::remove_all(folder / "data/Talvane");
    std::ofstream(folder / "data/Talvane") << "in the way";
    lines = Answer({"profile", "rename", "3", "Again"});
    EXPECT_NE(all(lines).find("cannot be made again"), std::string::npos) << all(lines);
    EXPECT_EQ(lines.back(), R"({"version":1,"exit":1})");
}

}  // namespace
