// The device link against a running talvane-virtual-mouse, through its folder: the same path
// the program takes.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "app/console/HeadlessSessionView.h"
#include "app/device/DeviceCommands.h"
#include "app/device/DeviceConnector.h"
#include "app/device/DeviceTaskQueue.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/HidIdentity.h"
#include "app/device/ModeEntries_test.h"
#include "app/device/VirtualHidBackend.h"
#include "app/device/VirtualMouseProcess_test.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

// Keeps the last status id shown. It is atomic so that it can be written and read from different
// threads.
class NullView : public HeadlessSessionView {
public:
    void SetStatusText(int id) override { status = id; }
    std::atomic<int> status{0};
};

// Members are built in declaration order, so folder exists before dir is taken from it. The
// backend watches dir, hid talks through the backend, and the connector ties hid, view and tasks
// together. Type 101 is the model the connector accepts unless a test changes it.
class VirtualMouseLink : public ::testing::Test {
protected:
    VirtualMouseLink()
        : dir(folder / "hid"), backend(dir), hid(&backend, &clock), connector(hid, view, tasks) {
        connector.SetModeEntries(ConfigModes());
        connector.SetCurrentType(101);
    }
    // Creates the db subfolder before opening the device database under the temporary folder.
    void SetUp() override {
        std::filesystem::create_directories(folder / "db");
        ASSERT_TRUE(db.OpenDeviceDatabase(Quorl::Utf8ToWide(folder.Path() + "/"), L"Veyra"));
    }
    // The tests wait for these counts: cable or receiver mode shows 2 interfaces, both together
    // show 4, bluetooth shows 1, and none shows 0.
    size_t Interfaces() { return backend.Enumerate().size(); }
    std::string Log() { return ReadFileText(dir + "/virtual-mouse.log"); }

    TempFolder folder;
    std::string dir;
    VirtualHidBackend backend;
    SteadySleeper clock;
    HidDeviceManager hid;
    NullView view;
    DeviceTaskQueue tasks;
    DeviceConnector connector;
    DeviceDataDB db;
};

// Status 51 and mode 0 mark a cable link. Each setting is sent from the database, read back from
// the mouse, and then checked byte for byte in the mouse's log.
TEST_F(VirtualMouseLink, CableSettingsGoOutByteForByteAndReadBack) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();
    EXPECT_EQ(hid.GetConnectionMode(), 0);
    EXPECT_EQ(view.status, 51);

    db.SetConfigValue(1, L"dpi_index", L"3");
    db.SetConfigValue(1, L"dpi_count", L"5");
    db.SetConfigValue(1, L"dpi_group3_value", L"6400");
    db.SetConfigValue(1, L"report_rate", L"2");
    db.SetConfigValue(1, L"button_respondtime", L"12");
    DeviceCommands commands(hid, db);
    ASSERT_TRUE(commands.SendDpiSettings(1));
    ASSERT_TRUE(commands.SendReportRate(1));
    ASSERT_TRUE(commands.SendDebounceTime(1));
    DeviceReports::DeviceSettings settings;
    ASSERT_TRUE(commands.ReadDeviceSettings(settings));
    EXPECT_EQ(settings.dpi[3], 6400);
    EXPECT_EQ(settings.Level(0), 3);
    EXPECT_EQ(settings.RateCode(0), 2);
    EXPECT_EQ(settings.debounce, 12);
    DeviceReports::DeviceInfo info;
    ASSERT_TRUE(commands.ReadDeviceInfo(info));
    EXPECT_EQ(info.work_mode, 0);
    EXPECT_EQ(commands.ReadFirmwareVersion(false, 1033), L"V1.08");

    std::string log = Log();
    // 6400 is 0x1900, written low byte first as "00 19", and the current level 3 sits in the
    // cable's byte of the triplet.
    EXPECT_NE(log.find("> cable-01 set-feature 51 40 03 ff ff e8 03 40 06 80 0c 00 19 e0 2e 05 "
                       "00 00 00 00 00\n"),
              std::string::npos)
        << log;
    // Rate code 2, followed by 125, 500 and 1000, each low byte first.
    EXPECT_NE(log.find("> cable-01 set-feature 51 41 02 ff ff 7d 00 f4 01 e8 03 00"),
              std::string::npos);
    // Debounce 12 ms is 0x0c.
    EXPECT_NE(log.find("> cable-01 set-feature 51 43 0c 00"), std::string::npos);
}

// Status 53 and mode 1 mark a receiver link. After "sleep", the link check and the lighting read
// fail, but ReadDeviceInfo still succeeds and reports the mouse as offline.
TEST_F(VirtualMouseLink, ReceiverForwardsAndAcknowledgesWhileTheMouseIsAwake) {
    VirtualMouseRun mouse(dir, {"--mode", "receiver"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();
    ASSERT_EQ(hid.GetConnectionMode(), 1);
    EXPECT_EQ(view.status, 53);  // online is not known before the first read
    DeviceCommands commands(hid, db);
    ASSERT_TRUE(commands.CheckWirelessLink());
    DeviceReports::LightingInfo light;
    ASSERT_TRUE(commands.ReadLightingInfo(light));
    EXPECT_EQ(light.mode_count, 8);
    DeviceReports::DeviceInfo info;
    ASSERT_TRUE(commands.ReadDeviceInfo(info));
    EXPECT_EQ(info.work_mode, 1);
    EXPECT_TRUE(info.online);
    DeviceButtonFunctions buttons;
    ASSERT_TRUE(commands.ReadButtonFunctions(buttons));
    // Button 1 leaves the factory as the middle button: kind 1 (mouse function), bit 0x04.
    EXPECT_EQ(buttons.entries[1].kind, 1);
    EXPECT_EQ(buttons.entries[1].function[0], 0x04);
    // Button 7 steps through the DPI levels: kind 6 (group of five), entry 1.
    EXPECT_EQ(buttons.entries[7].kind, 6);
    EXPECT_EQ(buttons.entries[7].function[0], 0x01);
    EXPECT_EQ(commands.ReadFirmwareVersion(true, 1033), L"V1.08");
    EXPECT_EQ(commands.ReadFirmwareVersion(false, 1033), L"R2.01");

    mouse.Send("sleep");
    // Waits until the mouse has actually reported its sleep before the reads that depend on it.
    ASSERT_TRUE(WaitUntil([&] { return Log().find("input 54 e2 01 00") != std::string::npos; }));
    EXPECT_FALSE(commands.CheckWirelessLink());
    EXPECT_FALSE(commands.ReadLightingInfo(light));
    ASSERT_TRUE(commands.ReadDeviceInfo(info));
    EXPECT_FALSE(info.online);
    // The receiver's e4 report carries 02 here, instead of the 01 it sends after forwarding.
    EXPECT_NE(Log().find("< receiver-01 input 54 e4 02"), std::string::npos);
}

// Unplugging queues task 3 and plugging queues task 2. The test pops each task itself and runs
// ConnectDevices, as the worker would.
TEST_F(VirtualMouseLink, PlugAndUnplugArriveAsTasksTwoAndThree) {
    VirtualMouseRun mouse(dir, {"--mode", "cable+receiver"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 4; }));
    connector.ConnectDevices();
    EXPECT_EQ(hid.GetConnectionMode(), 0);
    VirtualHidWatcher watcher(dir);
    std::mutex seenLock;
    std::string seen;
    // The callback runs on the watcher's thread, so the record it builds in seen is guarded by
    // seenLock.
    ASSERT_TRUE(watcher.Start([&](const DeviceChange& c) {
        connector.UpdateUSBDevice(c);
        std::lock_guard guard(seenLock);
        seen += std::to_string(c.kind) + " " + c.identity + " -> " + std::to_string(tasks.Size()) +
                "\n";
    }));

    mouse.Send("unplug cable");
    ASSERT_TRUE(WaitUntil([&] { return !tasks.Empty(); }));
    EXPECT_EQ(tasks.TryPop(), 3);
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();  // what the worker does for task 3
    EXPECT_EQ(hid.GetConnectionMode(), 1);

    mouse.Send("plug cable");
    ASSERT_TRUE(WaitUntil([&] { return !tasks.Empty(); }));
    EXPECT_EQ(tasks.TryPop(), 2);
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 4; }));
    connector.ConnectDevices();
    EXPECT_EQ(hid.GetConnectionMode(), 0);

    // Every mode held: another arrival of the receiver's interfaces queues nothing.
    mouse.Send("unplug receiver");
    // Waits for at least one task, because the receiver leaving may queue more than one.
    ASSERT_TRUE(WaitUntil([&] { return tasks.Size() >= 1; }));
    EXPECT_EQ(tasks.TryPop(), 3);
    mouse.Send("plug receiver");
    // The watcher must have seen it arrive before it leaves, or it cannot tell what left.
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(seenLock);
        // Identities arrive uppercased, so the expected path is uppercased too.
        return seen.find("32768 " + ToUpperAscii(dir) + "/RECEIVER-01") != std::string::npos;
    }));
    mouse.Send("quit");
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 0; }));
    // Both command interfaces leave at quit; the receiver's arrival before queued nothing.
    ASSERT_TRUE(WaitUntil([&] { return tasks.Size() >= 2; })) << [&] {
        std::lock_guard guard(seenLock);
        return seen;
    }();
    // Stops the watcher first, so no task can arrive while the queue is being drained.
    watcher.Stop();
    EXPECT_EQ(mouse.Quit(), 0);
    EXPECT_EQ(tasks.TryPop(), 3);
    EXPECT_EQ(tasks.TryPop(), 3);
    EXPECT_TRUE(tasks.Empty());
}

// Once the interfaces are gone, commands and a raw read on the old command handle fail, and the
// raw read returns -1.
TEST_F(VirtualMouseLink, AnUnpluggedDeviceFailsItsExchanges) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();
    DeviceCommands commands(hid, db);
    ASSERT_TRUE(commands.SendWakeupMode(1));
    mouse.Send("unplug");
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 0; }));
    EXPECT_FALSE(commands.SendWakeupMode(1));
    DeviceReports::DeviceInfo info;
    EXPECT_FALSE(commands.ReadDeviceInfo(info));
    uint8_t report[21] = {};
    // A raw input read through the command handle kept from before the unplug gives -1.
    EXPECT_EQ(hid.ReadInputReport(hid.GetCommandHandle(), report, sizeof report), -1);
}

// The receiver of model 102 is accepted only while 102 is the current type. Switching back to 101
// and reconnecting drops it: mode -1 and status 50.
TEST_F(VirtualMouseLink, AnotherModelsReceiverIsLeftOut) {
    VirtualMouseRun mouse(dir, {"--mode", "receiver", "--model", "102"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.SetCurrentType(102);
    connector.ConnectDevices();  // its own model: accepted
    EXPECT_EQ(hid.GetConnectionMode(), 1);
    connector.SetCurrentType(101);
    connector.ConnectDevices();
    EXPECT_EQ(hid.GetConnectionMode(), -1);
    EXPECT_EQ(view.status, 50);
}

// The first run writes DPI level 0 and button 6 and then quits cleanly. A second run on the same
// folder must read both back from the state file that the mouse keeps.
TEST_F(VirtualMouseLink, OnboardMemorySurvivesARestart) {
    {
        VirtualMouseRun mouse(dir, {"--mode", "cable"});
        ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
        connector.ConnectDevices();
        db.SetConfigValue(1, L"dpi_group0_value", L"450");
        DeviceCommands commands(hid, db);
        ASSERT_TRUE(commands.SendDpiSettings(1));
        ASSERT_TRUE(commands.SendButtonFunction(6, {2, 0, 4}));
        EXPECT_EQ(mouse.Quit(), 0);
    }
    EXPECT_EQ(Interfaces(), 0u);
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();
    DeviceCommands commands(hid, db);
    DeviceReports::DeviceSettings settings;
    ASSERT_TRUE(commands.ReadDeviceSettings(settings));
    EXPECT_EQ(settings.dpi[0], 450);
    DeviceButtonFunctions buttons;
    ASSERT_TRUE(commands.ReadButtonFunctions(buttons));
    EXPECT_EQ(buttons.entries[6].kind, 2);
    EXPECT_EQ(buttons.entries[6].function[1], 4);
    // The state file is the mouse's own account of its memory.
    const std::string state = ReadFileText(dir + "/virtual-mouse.state");
    // Only level 0 changed. The other four keep the values that the mouse starts with.
    EXPECT_NE(state.find("profile.0.dpi=450,1600,3200,5000,12000\n"), std::string::npos) << state;
    // Key function, no modifier, usage 4 (A); the factory's left button on button 0.
    EXPECT_NE(state.find("profile.0.button.6=02000400000000000000\n"), std::string::npos);
    EXPECT_NE(state.find("profile.0.button.0=01010000000000000000\n"), std::string::npos);
}

// Two mouse commands should produce two 0xE2 reports. The loop reads input until it has collected
// both, and the count is then asserted, since WaitUntil's result is not checked.
TEST_F(VirtualMouseLink, DpiButtonAndBatteryAreReportedByTheMouse) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();
    HidHandlePtr handle = hid.GetCommandHandle();
    ASSERT_TRUE(handle);
    mouse.Send("battery 42 charging");
    mouse.Send("dpi-button");
    std::vector<DeviceReports::MouseState> states;
    WaitUntil([&] {
        uint8_t report[21] = {};
        int got = hid.ReadInputReport(handle, report, sizeof report);
        auto parsed = got > 0 ? DeviceReports::ParseDeviceReport(report, got) : std::nullopt;
        if (parsed && parsed->kind == 0xE2) {
            states.push_back(parsed->mouse);
        }
        return states.size() == 2;
    });
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].battery_level, 42);
    EXPECT_EQ(states[0].charging, 1);
    // Each DPI-button press moves to the next level, wrapping after 4.
    EXPECT_EQ(states[1].dpi_level, (states[0].dpi_level + 1) % 4);
}

// A report as the mouse's log shows it: the bytes given, then zeros up to its length.
std::string Line(const std::string& iface, const std::string& bytes, size_t length) {
    std::string line = "> " + iface + " set-feature " + bytes;
    // The number of bytes already given comes from the text length: "51 43 08" is 8 characters, so
    // (8 + 1) / 3 = 3 bytes. Padding with " 00" then continues up to length.
    for (size_t n = (bytes.size() + 1) / 3; n < length; ++n) {
        line += " 00";
    }
    return line + "\n";
}

// The same database values are sent over each link. Each pass starts a fresh mouse, looks for
// every expected report in its log, then quits and deletes the log, so the next mode only sees its
// own lines.
TEST_F(VirtualMouseLink, EveryCommandReachesTheMouseAsBuiltInEachMode) {
    db.SetConfigValue(1, L"dpi_index", L"2");
    db.SetConfigValue(1, L"report_rate", L"1");
    db.SetConfigValue(1, L"sensor_flag", L"8");
    db.SetConfigValue(1, L"wakeup_mode", L"2");
    for (const char* mode : {"cable", "receiver"}) {
        SCOPED_TRACE(mode);
        std::string iface = std::string(mode) + "-01";
        const bool cable = std::string(mode) == "cable";
        VirtualMouseRun mouse(dir, {"--mode", mode});
        ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
        connector.ConnectDevices();
        ASSERT_EQ(hid.GetConnectionMode(), cable ? 0 : 1);
        DeviceCommands commands(hid, db);
        ASSERT_TRUE(commands.SendDpiSettings(1));
        ASSERT_TRUE(commands.SendReportRate(1));
        ASSERT_TRUE(commands.SendSensorSettings(1));
        ASSERT_TRUE(commands.SendDebounceTime(1));
        ASSERT_TRUE(commands.SendWakeupMode(1));
        ASSERT_TRUE(commands.SendLightingMode(2));
        ASSERT_TRUE(commands.SendLightingBrightness(2, 70));
        ASSERT_TRUE(commands.SendLightingSpeed(2, 4));
        ASSERT_TRUE(commands.SendLightingColour(2, 0x00336699));
        ASSERT_TRUE(commands.SendButtonFunction(3, {3, 0xCD}));
        ASSERT_TRUE(commands.ResetButtonFunction(3));
        ASSERT_TRUE(commands.RestoreDefaults(1));
        ASSERT_TRUE(commands.CheckWirelessLink());
        // Writes only the macro type into byte 0 of each stored button.
        auto encode = [](const ButtonAssignment& a, std::array<uint8_t, 7>& b) {
            b[0] = static_cast<uint8_t>(a.macro_type);
        };
        ASSERT_TRUE(commands.WriteProfile(1, encode, {}));
        // Only the current connection's byte of a triplet carries the value, the others 0xFF.
        const std::string triplet2 = cable ? "02 ff ff" : "ff 02 ff";
        const std::string triplet1 = cable ? "01 ff ff" : "ff 01 ff";
        const std::string expected[] = {
            Line(iface,
                 "51 40 "          // settings report, DPI settings
                     + triplet2 +  // current level 2
                     " e8 03"      // level 0: 1000, low byte first
                     " 40 06"      // level 1: 1600
                     " 80 0c"      // level 2: 3200
                     " 88 13"      // level 3: 5000
                     " e0 2e"      // level 4: 12000
                     " 04",        // four levels in use
                 21),
            Line(iface,
                 "51 41 "          // settings report, report rate
                     + triplet1 +  // rate code 1
                     " 7d 00"      // 125, always there
                     " f4 01"      // 500
                     " e8 03",     // 1000
                 21),
            Line(iface,
                 "51 42"  // settings report, sensor settings
                 " 01"    // lift-off height 1
                 " 02"    // sensor flag 8 has no bit 0x04: 2 is off
                 " 01"    // bit 0x08 set: 1 is on
                 " 02"    // no bit 0x10: off
                 " 00"    // unused
                 " 01"    // scroll flag 1
                 " 01",   // e-sports flag 1
                 21),
            Line(iface, "51 43 08", 21),        // debounce time 8 ms
            Line(iface, "51 47 02", 21),        // wake-up mode 2
            Line(iface, "51 22 01 02", 21),     // lighting: always 1, mode 2
            Line(iface, "51 23 01 02 46", 21),  // mode 2's brightness 70
            Line(iface, "51 27 01 02 04", 21),  // mode 2's speed 4
            Line(iface,
                 "51 28 01 02"  // mode 2's colour
                 " 99 66 33",   // 0x336699, low byte first
                 21),
            Line(iface,
                 "52 52 03 00"  // bulk report, button function of button 3
                 " 03 cd",      // media function, usage 0x00CD (play/pause) low byte first
                 65),
            Line(iface, "52 52 03 00", 65),  // all function bytes 0: button 3's own default
            Line(iface,
                 "51 0b 01"  // restore defaults
                 " 01",      // of the buttons only
                 64),
            Line(iface, "51 0c 02", 21),  // is the mouse behind the link there?
            Line(iface,
                 "52 57 00"                        // bulk report, write profile 1 (0-based)
                 " 12 12 12"                       // each connection: rate code 1 high, level 2 low
                 " e8 03 40 06 80 0c 88 13 e0 2e"  // the five levels
                 " 00"                             // unused
                 " 09"                             // lift-off 1 | sensor bit 0x08
                 " 08"                             // debounce 8
                 " 00"                             // unused
                 " f0 00 00 00 f0 00 00 00 f0 00 00 00 f0 00 00 00"  // no button stored:
                 " f0 00 00 00 f0 00 00 00 f0 00 00 00 f0 00 00 00"  // eleven empty entries
                 " f0 00 00 00 f0 00 00 00 f0 00 00 00",
                 65),
        };
        std::string log = Log();
        for (const std::string& line : expected) {
            EXPECT_NE(log.find(line), std::string::npos) << line << "in\n" << log;
        }
        if (!cable) {
            // The receiver acknowledges what it forwards.
            EXPECT_NE(log.find("< receiver-01 input 54 e4 01"), std::string::npos);
        }
        DeviceReports::LightingInfo light;
        ASSERT_TRUE(commands.ReadLightingInfo(light));
        EXPECT_EQ(light.current_mode, 2);
        EXPECT_EQ(mouse.Quit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 0; }));
        std::filesystem::remove(dir + "/virtual-mouse.log");
    }
}

// Bluetooth shows one interface, mode 2 and status 54. With no command interface, sends fail and
// no set-feature report reaches the mouse.
TEST_F(VirtualMouseLink, BluetoothOffersNoCommandInterface) {
    VirtualMouseRun mouse(dir, {"--mode", "bluetooth"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 1; }));
    connector.ConnectDevices();
    EXPECT_EQ(hid.GetConnectionMode(), 2);
    EXPECT_EQ(view.status, 54);
    DeviceCommands commands(hid, db);
    EXPECT_FALSE(commands.SendDpiSettings(1));
    EXPECT_EQ(Log().find("set-feature"), std::string::npos);
}

// Builds the macro and name reports by hand. In the macro report, byte 2 is button 4, byte 3 is
// set only on the first packet, byte 4 is the offset, byte 6 is the length, and the data starts at
// byte 7. Reading the button functions back must rejoin both packets.
TEST_F(VirtualMouseLink, MacroPacketsAreStoredAndReadBackInPieces) {
    VirtualMouseRun mouse(dir, {"--mode", "cable"});
    ASSERT_TRUE(WaitUntil([&] { return Interfaces() == 2; }));
    connector.ConnectDevices();
    DeviceCommands commands(hid, db);
    // A macro of 14 items (62 bytes) goes out as two packets of 58 and 4 bytes.
    std::vector<uint8_t> macro(62);
    for (size_t i = 0; i < macro.size(); ++i) {
        macro[i] = static_cast<uint8_t>(i + 1);
    }
    for (size_t offset : {size_t{0}, size_t{58}}) {
        DeviceReports::Report r = DeviceReports::Empty(0x52, 0x55, 65);
        // 62 bytes split as min(58, 62) = 58 at offset 0, then min(58, 4) = 4 at offset 58.
        size_t n = std::min<size_t>(58, macro.size() - offset);
        r[2] = 4;
        r[3] = offset == 0 ? 1 : 0;
        r[4] = static_cast<uint8_t>(offset);
        r[6] = static_cast<uint8_t>(n);
        std::copy(macro.begin() + offset, macro.begin() + offset + n, r.begin() + 7);
        ASSERT_TRUE(commands.Send(r, "0x52 0x55"));
    }
    // Byte 2 is the button and byte 3 the name length, with the text from byte 4.
    DeviceReports::Report name = DeviceReports::Empty(0x52, 0x53, 65);
    name[2] = 4;
    name[3] = 5;
    std::copy_n("Macro", 5, name.begin() + 4);
    ASSERT_TRUE(commands.Send(name, "0x52 0x53"));
    DeviceButtonFunctions buttons;
    ASSERT_TRUE(commands.ReadButtonFunctions(buttons));
    EXPECT_EQ(buttons.entries[4].kind, 4);
    ASSERT_EQ(buttons.macros.size(), 1u);
    EXPECT_EQ(buttons.macros[0].first, 4);
    EXPECT_EQ(buttons.macros[0].second, macro);
    // The name is read back through its own query and parsed from the reply written into query.
    DeviceReports::Report query = DeviceReports::BuildMacroNameQuery(4);
    ASSERT_TRUE(commands.ReadExchange(query, "0x52 0x63"));
    EXPECT_EQ(DeviceReports::ParseMacroName(query.data(), query.size()), "Macro");
}

}  // namespace
