/*
 * Tests DeviceCommands against a scripted fake HID device and a fake clock. Each test attaches a
 * fake entry in a connection mode, queues answers in device.gets (read-back answers) or
 * device.inputs (incoming reports), and then checks the results, the reports recorded in
 * device.sent and the traces caught by the hook. Mode 1 behaves as a receiver mode here: sensor
 * settings are retried and reads wait for an acknowledgement. Only the last test opens a real
 * store, in a temporary folder.
 */
#include "app/device/DeviceCommands.h"

#include <gtest/gtest.h>

#include "app/device/DeviceTrace.h"
#include "app/device/FakeHid_test.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace {

class CommandsTest : public ::testing::Test {
protected:
    // The initialisers run in declaration order: clock before hid, which is given its address, and
    // db before commands, which holds references to hid and db.
    CommandsTest() : hid(nullptr, &clock), commands(hid, db) {
        // Every trace is collected for the checks; the destructor removes the hook so later code
        // cannot call into a destroyed fixture.
        SetDeviceTraceHook([this](std::string_view text) { traces.emplace_back(text); });
    }
    ~CommandsTest() override { SetDeviceTraceHook({}); }
    void Attach(int mode) {
        hid.SetSelectedType(101);
        hid.AddEntry(FakeEntry(&device, 101, mode));
        hid.SetOpened();
    }
    FakeSleeper clock;
    HidDeviceManager hid;
    DeviceDataDB db;  // not opened: every value reads as 0
    DeviceCommands commands;
    FakeDeviceScript device;
    std::vector<std::string> traces;
};

TEST_F(CommandsTest, ButtonFunctionsWithAMacroInTwoPackets) {
    Attach(0);
    // The answers are the kinds (button 0 kind 1, button 1 kind 4), button 0's function, then two
    // macro packets. Byte 3 is the more flag, byte 6 the data length and byte 7 the first data
    // byte.
    device.gets = {Answer(65, {{0, 0x52}, {1, 0x61}, {2, 1}, {3, 4}}),
                   Answer(65, {{0, 0x52}, {1, 0x62}, {5, 1}, {6, 2}, {10, 9}}),
                   Answer(65, {{0, 0x52}, {1, 0x65}, {3, 1}, {6, 58}, {7, 0x01}}),
                   Answer(65, {{0, 0x52}, {1, 0x65}, {3, 0}, {6, 4}, {7, 0xAB}})};
    DeviceButtonFunctions read;
    ASSERT_TRUE(commands.ReadButtonFunctions(read));
    EXPECT_EQ(read.entries[0].kind, 1);
    // Answer bytes 5 to 10 become function bytes 0 to 5: {5,1}, {6,2} and {10,9} give 1, 2, 0, 0,
    // 0, 9.
    EXPECT_EQ(read.entries[0].function, (std::array<uint8_t, 6>{1, 2, 0, 0, 0, 9}));
    EXPECT_EQ(read.entries[1].kind, 4);
    ASSERT_EQ(read.macros.size(), 1u);
    EXPECT_EQ(read.macros[0].first, 1);
    // 58 bytes from the first packet plus 4 from the second make 62, so the second packet's first
    // byte, 0xAB, lands at index 58.
    ASSERT_EQ(read.macros[0].second.size(), 62u);
    EXPECT_EQ(read.macros[0].second[58], 0xAB);
    ASSERT_EQ(device.sent.size(), 4u);
    // The first macro request has 0 in byte 4, and the continuation request carries 0xFF in bytes
    // 4 and 5.
    EXPECT_EQ(device.sent[2][4], 0);
    EXPECT_EQ(device.sent[3][4], 0xFF);  // the continuation request
    EXPECT_EQ(device.sent[3][5], 0xFF);
}

TEST_F(CommandsTest, EndlessContinuationIsCutOff) {
    Attach(0);
    device.gets.push_back(Answer(65, {{0, 0x52}, {1, 0x61}, {2, 4}}));
    // Every queued packet says more, so only the packet cap ends the read.
    for (int i = 0; i < 200; ++i) {
        device.gets.push_back(Answer(65, {{0, 0x52}, {1, 0x65}, {3, 1}, {6, 58}}));
    }
    DeviceButtonFunctions read;
    read.entries[5].kind = 9;
    EXPECT_FALSE(commands.ReadButtonFunctions(read));
    EXPECT_EQ(read.entries[5].kind, 9);  // a failed read changes nothing
    // One kinds query plus 64 macro requests; the 65th is refused before it is sent.
    EXPECT_EQ(device.sent.size(), 1u + DeviceCommands::kMaxMacroPackets);
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back().rfind("0x52 0x65: ", 0), 0u);
}

TEST_F(CommandsTest, MalformedAnswersFailTheRead) {
    Attach(0);
    device.gets = {Answer(65, {{0, 0x52}, {1, 0x61}, {2, 4}}),
                   Answer(65, {{0, 0x52}, {1, 0x65}, {6, 200}})};
    DeviceButtonFunctions read;
    EXPECT_FALSE(commands.ReadButtonFunctions(read));
    DeviceReports::DeviceInfo info;
    info.battery_level = 42;
    // The parser rejects an answer whose first two bytes belong to 0x51 0x07.
    device.gets = {Answer(21, {{0, 0x51}, {1, 0x07}, {11, 99}})};  // the answer of another command
    EXPECT_FALSE(commands.ReadDeviceInfo(info));
    // Cut short: what follows the answer in the buffer is the request's, not the device's.
    device.gets = {Bytes{0x51, 0x06, 1, 2, 3, 4, 5, 6, 7, 8, 9, 60}};
    EXPECT_FALSE(commands.ReadDeviceInfo(info));
    EXPECT_EQ(info.battery_level, 42);
}

TEST_F(CommandsTest, FirmwareVersion) {
    Attach(0);
    device.gets = {Answer(21, {{0, 0x51}, {1, 0x04}, {2, 0}})};
    // A length byte of 0 gives empty text and therefore "0.0".
    EXPECT_EQ(commands.ReadFirmwareVersion(false, 1033), L"0.0");
    device.gets = {
        Answer(21, {{0, 0x51}, {1, 0x04}, {2, 4}, {3, 'V'}, {4, '1'}, {5, '.'}, {6, 0xE9}})};
    // The four bytes are decoded through the language's code page, where 0xE9 becomes U+00E9.
    EXPECT_EQ(commands.ReadFirmwareVersion(true, 1033), L"V1.\u00E9");
    // Asking for the mouse behind the receiver puts 0xAA in byte 2 of the request.
    EXPECT_EQ(device.sent.back()[2], 0xAA);
}

TEST_F(CommandsTest, WirelessLinkCheck) {
    Attach(1);
    // 0xE2, the empty read and 0xE4 with status 1 are all passed over; 0xE3 ends the wait with
    // success.
    device.inputs = {Answer(21, {{0, 0x54}, {1, 0xE2}}), Bytes{},
                     Answer(21, {{0, 0x54}, {1, 0xE4}, {2, 1}}),
                     Answer(21, {{0, 0x54}, {1, 0xE3}})};
    EXPECT_TRUE(commands.CheckWirelessLink());
    EXPECT_EQ(device.sent.back(), Answer(21, {{0, 0x51}, {1, 0x0C}, {2, 2}}));
    device.inputs = {Answer(21, {{0, 0x54}, {1, 0xE4}, {2, 2}}),
                     Answer(21, {{0, 0x54}, {1, 0xE3}})};
    EXPECT_FALSE(commands.CheckWirelessLink());
    EXPECT_EQ(device.inputs.size(), 1u);  // stopped at the refusal
    device.inputs.clear();
    device.readTimeouts.clear();
    EXPECT_FALSE(commands.CheckWirelessLink());
    // With nothing queued, each of the ten waits times out.
    EXPECT_EQ(device.readTimeouts.size(), 10u);
}

TEST_F(CommandsTest, SensorSettingsAreRetriedOnlyOnReceivers) {
    Attach(1);
    // -1 makes a send fail and 21 makes it succeed, so the third try goes through after three
    // sends.
    device.sendResults = {-1, -1, 21};
    EXPECT_TRUE(commands.SendSensorSettings(1));
    EXPECT_EQ(device.sent.size(), 3u);
    device.sendResults = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_FALSE(commands.SendSensorSettings(1));
    // Ten more failed tries bring the total to 3 + 10 = 13; the eleventh queued result is never
    // used.
    EXPECT_EQ(device.sent.size(), 13u);
    EXPECT_EQ(traces.back(), "0x51 0x42: send failed");
}

TEST_F(CommandsTest, ReadExchangeUsesTheAckWaitOnReceivers) {
    Attach(1);
    device.inputs = {Answer(21, {{0, 0x54}, {1, 0xE4}, {2, 1}})};
    device.gets = {Answer(21, {{0, 0x51}, {1, 0x12}, {2, 1}, {3, 8}, {4, 3}})};
    DeviceReports::LightingInfo info;
    ASSERT_TRUE(commands.ReadLightingInfo(info));
    EXPECT_EQ(info.mode_count, 8);
    EXPECT_EQ(info.current_mode, 3);
    // No 66 ms pause: the acknowledged exchange sends at once.
    EXPECT_TRUE(clock.sleeps.empty());
    device.inputs = {Answer(21, {{0, 0x54}, {1, 0xE4}, {2, 1}})};
    device.gets = {Bytes{0x51, 0x12, 1, 8}};  // the current mode is missing
    EXPECT_FALSE(commands.ReadLightingInfo(info));
    EXPECT_EQ(info.current_mode, 3);
}

TEST_F(CommandsTest, LightingBrightnessAndSpeedGoTwice) {
    Attach(0);
    EXPECT_TRUE(commands.SendLightingBrightness(2, 60));
    EXPECT_TRUE(commands.SendLightingSpeed(2, 3));
    // Brightness and speed each go twice, giving four reports, and the first two are identical.
    ASSERT_EQ(device.sent.size(), 4u);
    EXPECT_EQ(device.sent[0], device.sent[1]);
    EXPECT_EQ(device.sent[2][1], 0x27);
    EXPECT_EQ(device.sent[3][4], 3);
}

// A lighting value past what its report byte holds is not sent cut to its low byte.
TEST_F(CommandsTest, LightingValuesOutOfRangeAreNotSent) {
    Attach(0);
    EXPECT_FALSE(commands.SendLightingBrightness(2, 256));
    EXPECT_FALSE(commands.SendLightingSpeed(2, -1));
    EXPECT_FALSE(commands.SendLightingColour(1, 0x1000000));
    // As a uint32_t, -16776961 is 0xFF0000FF, which is above 0xFFFFFF.
    EXPECT_FALSE(commands.SendLightingColour(1, static_cast<uint32_t>(-16776961)));
    EXPECT_FALSE(commands.SendLightingMode(7));
    EXPECT_FALSE(commands.SendLightingBrightness(-1, 10));
    EXPECT_TRUE(device.sent.empty());
    // One trace for each of the six refusals, and none of them reached the device.
    EXPECT_EQ(traces.size(), 6u);
    EXPECT_TRUE(commands.SendLightingColour(6, 0xFFFFFF));
    EXPECT_TRUE(commands.SendLightingBrightness(1, 255));
    EXPECT_TRUE(commands.SendLightingMode(0));
    // Colour and mode go once each and brightness twice: 1 + 2 + 1 = 4.
    EXPECT_EQ(device.sent.size(), 4u);
}

// A damaged store (a DPI of 0, a level or rate code out of range) is not sent: the mouse would
// take it as it is.
TEST_F(CommandsTest, ValuesOutOfTheMouseRangeAreNotSent) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "db");
    ASSERT_TRUE(db.OpenDeviceDatabase(Quorl::Utf8ToWide(folder.Path() + "/"), L"Veyra"));
    Attach(0);
    // The freshly opened store's values pass both checks.
    ASSERT_TRUE(commands.SendDpiSettings(1));
    ASSERT_TRUE(commands.SendReportRate(1));
    ASSERT_EQ(device.sent.size(), 2u);
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        bool dpiSent;
        bool rateSent;
    };
    // Each case changes one stored value; dpiSent and rateSent say which of the two checks should
    // still pass.
    const Case cases[] = {
        {L"dpi_group2_value", L"0", false, true}, {L"dpi_group4_value", L"12050", false, true},
        {L"dpi_index", L"9", false, true},        {L"dpi_count", L"0", false, true},
        {L"report_rate", L"6", true, false},      {L"dpi_group0_value", L"100", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Quorl::WideToUtf8(c.key));
        std::wstring old;
        ASSERT_TRUE(db.GetConfigValue(1, c.key, old));
        ASSERT_TRUE(db.SetConfigValue(1, c.key, c.value));
        device.sent.clear();
        traces.clear();
        EXPECT_EQ(commands.SendDpiSettings(1), c.dpiSent);
        EXPECT_EQ(commands.SendReportRate(1), c.rateSent);
        EXPECT_EQ(commands.WriteProfile(
                      1, [](const ButtonAssignment&, std::array<uint8_t, 7>&) {}, nullptr),
                  c.dpiSent && c.rateSent);
        // One report for each command that passes, plus the profile report when both pass; for
        // report_rate "6" that is 1 + 0 + 0 = 1.
        EXPECT_EQ(device.sent.size(), (c.dpiSent ? 1u : 0u) + (c.rateSent ? 1u : 0u) +
                                          (c.dpiSent && c.rateSent ? 1u : 0u));
        if (!c.dpiSent || !c.rateSent) {
            ASSERT_FALSE(traces.empty());
            EXPECT_NE(traces[0].find("not sent"), std::string::npos) << traces[0];
        }
        // The old value is put back so that every case starts from the same store.
        db.SetConfigValue(1, c.key, old);
    }
}

}  // namespace
