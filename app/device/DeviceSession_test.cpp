// The device worker against a running talvane-virtual-mouse: the store, the mouse's report log
// and the calls the pages would get.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/buttonfunctions/ButtonFunctions.h"
#include "app/device/DeviceConnector.h"
#include "app/device/DeviceReports.h"
#include "app/device/DeviceSession.h"
#include "app/device/DeviceTaskQueue.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/ModeEntries_test.h"
#include "app/device/RecordingSessionView_test.h"
#include "app/device/VirtualHidBackend.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace DeviceReports;

std::string Hex(const Report& r) {
    std::string out;
    char byte[4];
    for (uint8_t b : r) {
        std::snprintf(byte, sizeof byte, " %02x", b);
        out += byte;
    }
    return out;
}

// The virtual back end with the device's reads counted, so that a test sees the worker wait.
class CountedReads : public HidBackend {
public:
    explicit CountedReads(HidBackend& inner) : inner_(inner) {}
    std::vector<HidInterfaceInfo> Enumerate() override { return inner_.Enumerate(); }
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenFailure* failure) override {
        std::unique_ptr<HidDevice> device = inner_.Open(path, failure);
        return device ? std::make_unique<Device>(std::move(device), *this) : nullptr;
    }
    bool Describe(const std::string& path, HidInterfaceInfo& info) override {
        return inner_.Describe(path, info);
    }
    std::atomic<int> reads{0};  // those that may wait (a look with no wait is not counted)
    std::atomic<bool> inRead{false};

private:
    class Device : public HidDevice {
    public:
        Device(std::unique_ptr<HidDevice> inner, CountedReads& counts)
            : inner_(std::move(inner)), counts_(counts) {}
        int SendFeatureReport(const uint8_t* data, size_t length) override {
            return inner_->SendFeatureReport(data, length);
        }
        int GetFeatureReport(uint8_t* data, size_t length) override {
            return inner_->GetFeatureReport(data, length);
        }
        int ReadInputReport(uint8_t* data, size_t length, int timeoutMs, int wakeFd) override {
            if (timeoutMs == 0) {
                return inner_->ReadInputReport(data, length, timeoutMs, wakeFd);
            }
            ++counts_.reads;
            counts_.inRead = true;
            const int got = inner_->ReadInputReport(data, length, timeoutMs, wakeFd);
            counts_.inRead = false;
            return got;
        }
        std::wstring Manufacturer() override { return inner_->Manufacturer(); }
        std::wstring Product() override { return inner_->Product(); }

    private:
        std::unique_ptr<HidDevice> inner_;
        CountedReads& counts_;
    };
    HidBackend& inner_;
};

class DeviceSessionTest : public ::testing::Test {
protected:
    DeviceSessionTest()
        : dir(folder / "hid"),
          backend(dir),
          counted(backend),
          hid(&counted, &clock),
          connector(hid, view, tasks),
          session(hid, db, connector, tasks, view, clock, folder / "macro_flash.dat") {
        connector.SetModeEntries(ConfigModes());
        connector.SetCurrentType(101);
    }
    void SetUp() override {
        std::filesystem::create_directories(folder / "db");
        ASSERT_TRUE(db.OpenDeviceDatabase(Quorl::Utf8ToWide(folder.Path() + "/"), L"Veyra"));
    }
    void Connect(VirtualMouseRun&, size_t interfaces) {
        ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().size() == interfaces; }));
        connector.ConnectDevices();
        session.TakeLightingTabFromConnector();
    }
    std::string Log() { return ReadFileText(dir + "/virtual-mouse.log"); }
    // The reports set on the interface since the log had `from` bytes, in order.
    std::vector<std::string> SetFeatures(size_t from) {
        std::vector<std::string> out;
        std::istringstream lines(Log().substr(from));
        std::string line;
        while (std::getline(lines, line)) {
            size_t at = line.find(" set-feature");
            if (line.find(" > ") != std::string::npos && at != std::string::npos) {
                out.push_back(line.substr(at + 12));
            }
        }
        return out;
    }
    std::wstring Config(int profile, const wchar_t* key) {
        std::wstring v;
        db.GetConfigValue(profile, key, v);
        return v;
    }
    // Passes until the condition holds, as the worker makes them.
    // The first pass with a mouse on its cable, which reads level 1 (0-based) as current.
    void SyncOverTheCable(VirtualMouseRun& mouse) {
        Connect(mouse, 2);
        tasks.Push(kTaskInitialSync);
        session.RunPass();
        ASSERT_TRUE(session.Synced());
        ASSERT_EQ(Config(1, L"dpi_index"), L"1");
    }
    bool PassUntil(const std::function<bool()>& condition) {
        return WaitUntil([&] {
            session.RunPass();
            return condition();
        });
    }

    TempFolder folder;
    std::string dir;
    VirtualHidBackend backend;
    CountedReads counted;
    SteadySleeper clock;
    HidDeviceManager hid;
    RecordingSessionView view;
    DeviceTaskQueue tasks;
    DeviceConnector connector;
    DeviceDataDB db;
    DeviceSession session;
};

TEST_F(DeviceSessionTest, InitialSyncFillsTheCurrentProfileFromTheMouseOnCableAndReceiver) {
    session.InitialiseProfiles();
    for (const char* mode : {"cable", "receiver"}) {
        SCOPED_TRACE(mode);
        VirtualMouseRun mouse(dir, {"--mode", mode});
        Connect(mouse, 2);
        // Give the mouse settings the store does not hold, then forget them in the store.
        db.SetConfigValue(1, L"dpi_group2_value", L"4400");
        db.SetConfigValue(1, L"dpi_index", L"2");
        db.SetConfigValue(1, L"button_respondtime", L"12");
        ASSERT_TRUE(session.Commands().SendDpiSettings(1));
        ASSERT_TRUE(session.Commands().SendDebounceTime(1));
        for (const wchar_t* key : {L"dpi_group2_value", L"dpi_index", L"button_respondtime"}) {
            db.SetConfigValue(1, key, L"0");
        }
        view.Clear();
        session.SetSynced(false);
        tasks.Push(kTaskInitialSync);
        session.RunPass();

        EXPECT_TRUE(session.Synced());
        EXPECT_EQ(Config(1, L"dpi_group2_value"), L"4400");
        EXPECT_EQ(Config(1, L"dpi_index"), L"2");
        EXPECT_EQ(Config(1, L"button_respondtime"), L"12");
        EXPECT_EQ(Config(1, L"report_rate"), L"3");
        EXPECT_EQ(session.CurrentDpiLevel(), 2);
        ProfileList profiles;
        EXPECT_EQ(db.ListProfiles(profiles), 5);
        EXPECT_TRUE(
            view.Saw(std::string("status ") + (mode == std::string("cable") ? "51" : "52")));
        EXPECT_TRUE(
            view.Saw(mode == std::string("cable") ? "firmware V1.08 0.0" : "firmware R2.01 V1.08"));
        std::vector<std::string> calls = view.Calls();
        auto at = [&](const std::string& c) {
            return std::find(calls.begin(), calls.end(), c) - calls.begin();
        };
        EXPECT_LT(at("refresh buttons"), at("refresh macros"));
        EXPECT_LT(at("refresh macros"), at("refresh performance"));
        EXPECT_EQ(view.Saw("refresh lighting"), session.LightingTabShown());
        EXPECT_EQ(mouse.Quit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().empty(); }));
    }
}

TEST_F(DeviceSessionTest, BluetoothReadsNothingAndStaysUnsynced) {
    VirtualMouseRun mouse(dir, {"--mode", "bluetooth"});
    Connect(mouse, 1);
    tasks.Push(kTaskInitialSync);
    session.RunPass();
    EXPECT_FALSE(session.Synced());
    EXPECT_TRUE(SetFeatures(0).empty());
    EXPECT_FALSE(view.Saw("refresh buttons"));
}

TEST_F(DeviceSessionTest, TheDpiButtonOnTheMouseUpdatesTheStoreWithoutACommand) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_NO_FATAL_FAILURE(SyncOverTheCable(mouse));
    size_t mark = Log().size();
    mouse.Send("dpi-button");
    ASSERT_TRUE(PassUntil([&] { return Config(1, L"dpi_index") == L"2"; }));
    EXPECT_TRUE(view.Saw("dpi-level 2"));
    EXPECT_TRUE(SetFeatures(mark).empty());
}

// A level set from the page or the command line is what the mouse's next report is compared
// with: the button's step from it is stored and shown, even onto the level read at the start.
TEST_F(DeviceSessionTest, TheDpiButtonAfterASentLevelIsStoredAndShown) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_NO_FATAL_FAILURE(SyncOverTheCable(mouse));
    ASSERT_TRUE(db.SetConfigValue(1, L"dpi_index", L"0"));
    ASSERT_TRUE(db.SetConfigValue(1, L"report_rate", L"1"));
    ASSERT_TRUE(session.RunTask(kTaskSendDpi));
    ASSERT_TRUE(session.RunTask(kTaskSendReportRate));
    EXPECT_EQ(session.CurrentDpiLevel(), 0);
    EXPECT_EQ(session.ReportRateCode(), 1);
    view.Clear();
    mouse.Send("dpi-button");  // from level 1 to level 2, the one the start read
    ASSERT_TRUE(PassUntil([&] { return Config(1, L"dpi_index") == L"1"; }));
    EXPECT_TRUE(view.Saw("dpi-level 1"));
}

// The button's report may leave the mouse before a level sent after it arrives, and be read
// after the send: the mouse is asked then, and the store and the page hold what it holds.
TEST_F(DeviceSessionTest, AReportOlderThanASentLevelLeavesTheMousesLevelStored) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_NO_FATAL_FAILURE(SyncOverTheCable(mouse));
    const size_t pressed = Log().size();
    mouse.Send("dpi-button");  // the mouse goes to level 2 and reports it
    ASSERT_TRUE(
        WaitUntil([&] { return Log().find(" input 54 e2", pressed) != std::string::npos; }));
    ASSERT_TRUE(db.SetConfigValue(1, L"dpi_index", L"0"));
    ASSERT_TRUE(session.RunTask(kTaskSendDpi));  // level 0 reaches the mouse after its report
    view.Clear();
    ASSERT_TRUE(PassUntil([&] { return view.Saw("dpi-level 0") || view.Saw("dpi-level 2"); }));
    EXPECT_TRUE(view.Saw("dpi-level 0"));
    EXPECT_EQ(Config(1, L"dpi_index"), L"0");
    // What the mouse holds: a state report of its own, from the next press, says level 1.
    view.Clear();
    mouse.Send("dpi-button");
    ASSERT_TRUE(PassUntil([&] { return Config(1, L"dpi_index") != L"0"; }));
    EXPECT_EQ(Config(1, L"dpi_index"), L"1");
}

TEST_F(DeviceSessionTest, TasksSendExactlyTheirReportsInOrder) {
    VirtualMouseRun mouse(dir, {"--mode", "receiver"});
    Connect(mouse, 2);
    ASSERT_TRUE(session.LightingTabShown());
    LightModeSettings light;
    light.profile = 1;
    light.mode = 2;
    light.brightness = 70;
    light.speed = 4;
    light.color_value = 0x336699;
    light.config_func = 0x10;
    light.status = 1;  // the profile's active mode, which a profile switch sends whole
    ASSERT_GT(db.AddLightMode(light), 0);
    ButtonAssignment a;
    a.profile = 1;
    a.key_code = 3;
    a.macro_type = 1;
    a.macro_value = 2;
    ASSERT_GT(db.SaveButtonAssignment(a), 0);
    session.SetCurrentProfile(1);

    size_t mark = Log().size();
    for (int code : {5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 14, 15, 16}) {
        PageTask task = MakeTask(code);
        task.button = 3;
        task.lightingMode = 2;
        task.sendMask = kSendAll;
        task.resetMask = 1;
        task.profile = 1;
        ASSERT_TRUE(tasks.Push(task));
    }
    while (!tasks.Empty()) {
        session.RunPass();
    }

    auto encode = [](const ButtonAssignment& b, std::array<uint8_t, 7>& bytes) {
        ButtonFunctionBytes e = EncodeButtonFunction(b);
        std::copy(e.begin(), e.end(), bytes.begin());
    };
    std::array<uint8_t, 10> function{};
    ButtonFunctionBytes e = EncodeButtonFunction(a);
    std::copy(e.begin(), e.end(), function.begin());
    const std::vector<Report> lighting = {
        BuildLightingMode(2),     BuildLightingBrightness(2, 70), BuildLightingBrightness(2, 70),
        BuildLightingSpeed(2, 4), BuildLightingSpeed(2, 4),       BuildLightingColour(2, 0x336699)};
    std::vector<Report> expected = {BuildWriteProfile(db, 1, encode)};
    expected.insert(expected.end(), lighting.begin(), lighting.end());
    expected.push_back(BuildButtonFunction(3, function));
    expected.push_back(BuildButtonFunction(3, {}));
    expected.insert(expected.end(), lighting.begin(), lighting.end());
    for (const Report& r : {BuildDpiSettings(db, 1, 1), BuildReportRate(db, 1, 1),
                            BuildSensorSettings(db, 1), BuildDebounceTime(db, 1),
                            BuildWakeupMode(db, 1), BuildRestoreDefaults(1), BuildFactoryReset()}) {
        expected.push_back(r);
    }
    std::vector<std::string> expectedHex;
    for (const Report& r : expected) {
        expectedHex.push_back(Hex(r));
    }
    EXPECT_EQ(SetFeatures(mark), expectedHex);
    EXPECT_TRUE(view.Saw("refresh macros"));  // after the factory reset

    // On the cable the lighting tab is hidden: a profile switch sends no lighting.
    EXPECT_EQ(mouse.Quit(), 0);
    ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().empty(); }));
    std::filesystem::remove(dir + "/virtual-mouse.log");
    VirtualMouseRun cable(dir, {"--mode", "cable"});
    Connect(cable, 2);
    ASSERT_FALSE(session.LightingTabShown());
    tasks.Push(kTaskProfileSwitch);
    session.RunPass();
    std::vector<std::string> sent = SetFeatures(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 6), " 52 57");
}

TEST_F(DeviceSessionTest, AMacroReadBackFromTheMouseIsStoredWithItsNameAndEvents) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    Connect(mouse, 2);
    MacroInfo m;
    m.name = L"Burst";
    m.play_times = 5000;  // only 12 bits come back
    const int id = db.AddMacroWithSettings(m);
    ASSERT_GT(id, 0);
    db.AddMacroEvents({{0, id, 2, 0, 65, 0, L"\u2193  A"},
                       {0, id, 1, 1, 30, 0, L" -   30 ms"},
                       {0, id, 3, 2, 65, 0, L"\u2191  A"}});
    ASSERT_TRUE(session.Macros().SendMacro(3, id));
    ASSERT_TRUE(session.Macros().SendMacroName(3, id));
    ASSERT_TRUE(db.DeleteMacro(id));

    tasks.Push(kTaskInitialSync);
    session.RunPass();
    ASSERT_TRUE(session.Synced());
    ButtonAssignment a;
    ASSERT_TRUE(db.GetButtonAssignment(session.CurrentProfile(), 3, a));
    EXPECT_EQ(a.macro_type, 4);
    EXPECT_EQ(a.macro_desc, L"Burst");
    MacroInfo read;
    ASSERT_TRUE(db.GetMacro(a.macro_value, read));
    EXPECT_EQ(read.name, L"Burst");
    EXPECT_EQ(read.play_times, 904);
    MacroEventList events;
    ASSERT_EQ(db.ListMacroEvents(a.macro_value, events), 3);
    EXPECT_EQ(events[0]->type, 2);
    EXPECT_EQ(events[0]->value, 65);
    EXPECT_EQ(events[1]->type, 1);
    EXPECT_EQ(events[1]->value, 30);
    EXPECT_EQ(events[1]->desc, L" -   30 ms");
    EXPECT_EQ(events[2]->type, 3);
    EXPECT_EQ(events[2]->delay_time, events[0]->delay_time);  // a key up takes its key down's
    // The read rebuilt the memory position: one macro of 3 items.
    EXPECT_EQ(session.Flash().Position(), 6 + 12 + 4);
}

TEST_F(DeviceSessionTest, ButtonFunctionsAreReadOncePerModelAndRunAgainForAnother) {
    auto kindQueries = [&] {
        std::vector<std::string> sent = SetFeatures(0);
        return std::count_if(sent.begin(), sent.end(),
                             [](const std::string& s) { return s.substr(0, 6) == " 52 61"; });
    };
    {
        VirtualMouseRun mouse(dir, {"--mode", "receiver"});
        Connect(mouse, 2);
        tasks.Push(kTaskInitialSync);
        session.RunPass();
        ASSERT_TRUE(session.Synced());
        EXPECT_EQ(kindQueries(), 1);
        mouse.Send("unplug receiver");
        ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().empty(); }));
        mouse.Send("plug receiver");
        ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().size() == 2; }));
        tasks.Push(kTaskArrival);
        session.RunPass();
        EXPECT_EQ(hid.GetConnectionMode(), 1);
        EXPECT_TRUE(view.Saw("status 52"));
        EXPECT_EQ(kindQueries(), 1);
        EXPECT_EQ(mouse.Quit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().empty(); }));
    }
    std::filesystem::remove(dir + "/virtual-mouse.log");
    VirtualMouseRun lite(dir, {"--mode", "receiver", "--model", "102"});
    ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().size() == 2; }));
    connector.SetCurrentType(102);
    view.Clear();
    tasks.Push(kTaskDeviceTypeChanged);
    session.RunPass();
    EXPECT_EQ(kindQueries(), 1);
    EXPECT_TRUE(view.Saw("close-wait"));
}

TEST_F(DeviceSessionTest, AMouseThatFallsAsleepBehindTheReceiverQueuesNothingAndWakingReadsIt) {
    VirtualMouseRun mouse(dir, {"--mode", "receiver"});
    Connect(mouse, 2);
    tasks.Push(kTaskInitialSync);
    session.RunPass();
    ASSERT_TRUE(session.Synced());
    mouse.Send("sleep");
    ASSERT_TRUE(PassUntil([&] { return !session.Online(); }));
    EXPECT_TRUE(view.Saw("status 53"));
    EXPECT_TRUE(tasks.Empty());
    size_t mark = Log().size();
    mouse.Send("wake");
    ASSERT_TRUE(PassUntil([&] { return session.Online(); }));
    std::vector<std::string> sent = SetFeatures(mark);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].substr(0, 6), " 51 0c");  // CheckWirelessLink
    EXPECT_EQ(sent[1].substr(0, 6), " 51 06");  // then ReadDeviceState
    EXPECT_EQ(sent[2].substr(0, 6), " 51 07");
}

TEST_F(DeviceSessionTest, TheWorkerAndTheUiThreadShareTheQueueAndTheSettings) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    Connect(mouse, 2);
    tasks.Push(kTaskInitialSync);
    ASSERT_TRUE(session.Start(1));
    ASSERT_TRUE(WaitUntil([&] { return session.Synced(); }));
    // What the pages do: store first, then queue the task with its values.
    for (int i = 0; i < 5; ++i) {
        db.SetConfigValue(session.CurrentProfile(), L"dpi_group0_value",
                          std::to_wstring(400 + 50 * i));
        PageTask reset = MakeTask(kTaskResetButton);
        reset.button = i;
        tasks.Push(kTaskSendDpi);
        tasks.Push(reset);
    }
    auto count = [&](const std::string& start) {
        std::vector<std::string> sent = SetFeatures(0);
        return std::count_if(sent.begin(), sent.end(), [&](const std::string& s) {
            return s.compare(0, start.size(), start) == 0;
        });
    };
    ASSERT_TRUE(WaitUntil([&] { return count(" 51 40") == 5 && count(" 52 52") == 5; }));
    // The last DPI report carries the last value stored before it was queued (600).
    std::vector<std::string> sent = SetFeatures(0);
    auto last = std::find_if(sent.rbegin(), sent.rend(),
                             [](const std::string& s) { return s.compare(0, 6, " 51 40") == 0; });
    ASSERT_NE(last, sent.rend());
    EXPECT_EQ(last->substr(15, 6), " 58 02");
    // A caller that waits for its task learns whether the mouse took it.
    using namespace std::chrono_literals;
    EXPECT_EQ(tasks.WaitFinished(tasks.PushTracked(kTaskSendDpi), 30s), std::optional(true));
    EXPECT_EQ(tasks.WaitFinished(tasks.PushTracked(14), 30s), std::optional(false));
    mouse.Send("unplug");
    ASSERT_TRUE(WaitUntil([&] { return backend.Enumerate().empty(); }));
    EXPECT_EQ(tasks.WaitFinished(tasks.PushTracked(kTaskSendDpi), 30s), std::optional(false));
    EXPECT_TRUE(session.Stop());
    EXPECT_FALSE(session.IsRunning());
}

TEST_F(DeviceSessionTest, TasksQueuedBackToBackEachSendTheValuesTheyWereQueuedWith) {
    VirtualMouseRun mouse(dir, {"--mode", "receiver"});
    Connect(mouse, 2);
    ASSERT_TRUE(session.LightingTabShown());
    // Opening the store gave it its five profiles.
    auto addLight = [&](int profile, int mode, int brightness, int status) {
        LightModeSettings light;
        light.profile = profile;
        light.mode = mode;
        light.brightness = brightness;
        light.speed = mode;
        light.color_value = 0x102030 * mode;
        light.config_func = 0x10;
        light.status = status;
        ASSERT_GT(db.AddLightMode(light), 0);
    };
    addLight(1, 2, 70, 0);
    addLight(1, 5, 20, 1);
    addLight(2, 4, 35, 1);
    std::array<uint8_t, 10> functions[2] = {};
    for (int button : {3, 4}) {
        ButtonAssignment a;
        a.profile = 1;
        a.key_code = button;
        a.macro_type = 1;
        a.macro_value = button == 3 ? 2 : 16;
        ASSERT_GT(db.SaveButtonAssignment(a), 0);
        ButtonFunctionBytes e = EncodeButtonFunction(a);
        std::copy(e.begin(), e.end(), functions[button - 3].begin());
    }
    session.SetCurrentProfile(1);

    // The worker is not running yet: everything is queued before the first task runs.
    auto task = [](int code, int button, int mode, int mask, int profile) {
        PageTask t = MakeTask(code);
        t.button = button;
        t.lightingMode = mode;
        t.sendMask = mask;
        t.profile = profile;
        return t;
    };
    const size_t mark = Log().size();
    const std::vector<PageTask> queued = {
        task(kTaskSendButton, 3, -1, -1, 1),
        task(kTaskSendButton, 4, -1, -1, 1),
        task(kTaskSendLighting, -1, 2, kSendMode | kSendBrightness, 1),
        task(kTaskSendLighting, -1, 5, kSendMode | kSendColour, 1),
        task(kTaskProfileSwitch, -1, -1, -1, 2),
    };
    std::vector<uint64_t> tickets;
    for (const PageTask& t : queued) {
        tickets.push_back(tasks.PushTracked(t));
    }
    ASSERT_TRUE(session.Start(1));
    using namespace std::chrono_literals;
    for (uint64_t ticket : tickets) {
        EXPECT_EQ(tasks.WaitFinished(ticket, 30s), std::optional(true));
    }
    EXPECT_TRUE(session.Stop());

    auto encode = [](const ButtonAssignment& b, std::array<uint8_t, 7>& bytes) {
        ButtonFunctionBytes e = EncodeButtonFunction(b);
        std::copy(e.begin(), e.end(), bytes.begin());
    };
    const std::vector<Report> expected = {
        BuildButtonFunction(3, functions[0]),
        BuildButtonFunction(4, functions[1]),
        BuildLightingMode(2),
        BuildLightingBrightness(2, 70),
        BuildLightingBrightness(2, 70),
        BuildLightingMode(5),
        BuildLightingColour(5, 0x102030 * 5),
        BuildWriteProfile(db, 2, encode),
        // After a switch the new profile's active effect goes whole.
        BuildLightingMode(4),
        BuildLightingBrightness(4, 35),
        BuildLightingBrightness(4, 35),
        BuildLightingSpeed(4, 4),
        BuildLightingSpeed(4, 4),
        BuildLightingColour(4, 0x102030 * 4),
    };
    std::vector<std::string> expectedHex;
    for (const Report& r : expected) {
        expectedHex.push_back(Hex(r));
    }
    EXPECT_EQ(SetFeatures(mark), expectedHex);
    EXPECT_EQ(session.CurrentProfile(), 2);
    EXPECT_EQ(session.CurrentLightingMode(), 4);
}

TEST_F(DeviceSessionTest, AQueuedTaskEndsTheWorkersPauseBetweenPasses) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    Connect(mouse, 2);
    tasks.Push(kTaskInitialSync);
    // A pause far longer than the wait below: only the push can end it.
    ASSERT_TRUE(session.Start(120000));
    ASSERT_TRUE(WaitUntil([&] { return session.Synced(); }));
    using namespace std::chrono_literals;
    EXPECT_EQ(tasks.WaitFinished(tasks.PushTracked(kTaskSendDpi), 20s), std::optional(true));
    EXPECT_TRUE(session.Stop());
}

TEST_F(DeviceSessionTest, TheIdleWorkerSleepsInOneReadUntilAReportOrATaskComes) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    Connect(mouse, 2);
    tasks.Push(kTaskInitialSync);
    // The shortest pause between passes: only events may wake the worker.
    ASSERT_TRUE(session.Start(1));
    ASSERT_TRUE(WaitUntil([&] { return session.Synced() && counted.inRead; }));
    const int idle = counted.reads;
    // Time passing is the input here: a worker that polled would read again meanwhile, one that
    // waits on events stays in the same read however long the pause lasts.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(counted.inRead);
    EXPECT_EQ(counted.reads, idle);  // still the same read: nothing polled meanwhile
    // A report ends the wait...
    const int level = session.CurrentDpiLevel();
    mouse.Send("dpi-button");
    ASSERT_TRUE(WaitUntil([&] { return session.CurrentDpiLevel() != level; }));
    // ...and so does a queued task, and a stop.
    using namespace std::chrono_literals;
    EXPECT_EQ(tasks.WaitFinished(tasks.PushTracked(kTaskSendDpi), 20s), std::optional(true));
    ASSERT_TRUE(WaitUntil([&] { return counted.inRead.load(); }));
    EXPECT_TRUE(session.Stop());
}

TEST_F(DeviceSessionTest, APollsReadEndsWhenATaskIsQueuedAndTheReportWaitsForTheNextRead) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    Connect(mouse, 2);
    HidHandlePtr handle = hid.GetCommandHandle();
    ASSERT_TRUE(handle);
    uint8_t report[21] = {};
    // A read that would wait far longer than the bound below ends once a task is queued.
    std::atomic<int> got{-2};
    std::thread reader([&] {
        got = handle->device->ReadInputReport(report, sizeof report, 120000, tasks.WakeFd());
    });
    // Queued once the reader is inside its read.
    ASSERT_TRUE(WaitUntil([&] { return counted.inRead.load(); }));
    tasks.Push(kTaskSendDpi);
    const bool ended = WaitUntil([&] { return got != -2; }, 20);
    if (!ended) {
        mouse.Send("dpi-button");  // lets the reader go, so the test can end
    }
    reader.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(got, 0);
    // While a task waits, a report that arrives is not taken...
    const size_t mark = Log().size();
    mouse.Send("dpi-button");
    ASSERT_TRUE(WaitUntil([&] { return Log().find(" input 54 e2", mark) != std::string::npos; }));
    EXPECT_EQ(handle->device->ReadInputReport(report, sizeof report, 1000, tasks.WakeFd()), 0);
    // ...and the next read once the queue is empty gets it.
    ASSERT_EQ(tasks.TryPop(), kTaskSendDpi);
    EXPECT_EQ(handle->device->ReadInputReport(report, sizeof report, 20000, tasks.WakeFd()), 21);
    EXPECT_EQ(report[0], 0x54);
    EXPECT_EQ(report[1], 0xE2);
}

}  // namespace
