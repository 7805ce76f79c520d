/*
 * Checks the DeviceReports builders and parsers against byte images written out by hand. The
 * builder cases open a temporary device database and write config rows and button assignments for
 * profile 1 through the fixture. They then compare each built report, byte for byte, with an image
 * made by Expect. Expect starts from zeros, so every byte a case does not list must come out as
 * zero. The parser cases need no store: they feed images at full size and cut short, and check
 * both the decoded fields and that short, wrongly prefixed or out-of-range answers give no result.
 */
#include "app/device/DeviceReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

using namespace DeviceReports;

namespace {

// Builds an all-zero report of the given length and sets only the listed bytes, so Expect(21, {{0,
// 0x51}, {1, 0x06}}) is 0x51, 0x06 and nineteen zeros. A later pair for the same index overwrites
// an earlier one.
Report Expect(size_t length, std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    Report r(length, 0);
    for (auto [at, value] : bytes) {
        r[at] = value;
    }
    return r;
}

class ReportsTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder with a db subfolder before the store is opened in
    // it. A failed open is a fatal failure in SetUp, so the test body does not run against a store
    // that is not there.
    void SetUp() override {
        std::filesystem::create_directories(folder / "db");
        ASSERT_TRUE(db.OpenDeviceDatabase(Quorl::Utf8ToWide(folder.Path() + "/"), L"Veyra"));
        // Opening gave the store its five profiles with their default rows.
        profile = 1;
    }
    // ASSERT_TRUE inside a helper returns only from the helper. A failed write is recorded as a
    // failure, but the test goes on.
    void Set(const wchar_t* key, const wchar_t* value) {
        ASSERT_TRUE(db.SetConfigValue(profile, key, value));
    }
    // Stores one assignment for the fixture's profile: button becomes key_code, kind becomes
    // macro_type, and value and value2 become the two macro values. The save's result is not
    // checked.
    void Assign(int button, int kind, int value, int value2 = 0) {
        ButtonAssignment a;
        a.profile = profile;
        a.key_code = button;
        a.macro_type = kind;
        a.macro_value = value;
        a.macro_value2 = value2;
        db.SaveButtonAssignment(a);
    }
    TempFolder folder;
    DeviceDataDB db;
    // Stays 0 until SetUp sets it to 1, the first of the profiles the store creates on opening.
    int profile = 0;
};

TEST_F(ReportsTest, BuildersTakeTheirValuesFromTheStore) {
    Set(L"dpi_index", L"2");
    Set(L"dpi_count", L"5");
    Set(L"dpi_group0_value", L"400");
    Set(L"dpi_group1_value", L"800");
    Set(L"dpi_group2_value", L"3200");
    Set(L"dpi_group3_value", L"6400");
    Set(L"dpi_group4_value", L"12000");
    Set(L"report_rate", L"4");
    Set(L"sensor_flag", L"20");  // 0x04 and 0x10
    Set(L"liftoff_height", L"2");
    Set(L"scroll_flag", L"2");
    Set(L"e-sports_flag", L"1");
    Set(L"button_respondtime", L"12");
    Set(L"wakeup_mode", L"3");
    // The DPI payload shared by all four connection cases. Each stored group value is written
    // little-endian from byte 5: 400 = 0x0190 gives 0x90, 0x01, and 12000 = 0x2EE0 gives 0xE0,
    // 0x2E at bytes 13 and 14. The count 5 follows at byte 15.
    const std::initializer_list<std::pair<size_t, uint8_t>> dpiValues = {
        {5, 0x90},  {6, 0x01},  {7, 0x20},  {8, 0x03},  {9, 0x80}, {10, 0x0C},
        {11, 0x00}, {12, 0x19}, {13, 0xE0}, {14, 0x2E}, {15, 5}};
    // Bytes 2 to 4 hold the stored level 2 in the slot of the chosen connection and 0xFF in the
    // other two. Connection 0 uses byte 2, connections 1 and 3 use byte 3, and connection 2 uses
    // byte 4.
    auto dpi = [&](uint8_t b2, uint8_t b3, uint8_t b4) {
        Report r = Expect(21, dpiValues);
        r[0] = 0x51, r[1] = 0x40, r[2] = b2, r[3] = b3, r[4] = b4;
        return r;
    };
    // Each builder is held unevaluated so it runs inside the loop, against the store as filled
    // above, under a trace named for its case.
    struct Case {
        const char* name;
        std::function<Report()> build;
        Report expected;
    };
    // Worked values: report_rate 4 lands in byte 3 for the receiver, and bytes 5 to 10 are 125,
    // 500 (0x01F4) and 1000 (0x03E8) as little-endian pairs. Colour 0x00123456 goes out low byte
    // first as 0x56, 0x34, 0x12. Restore and reset are 64-byte reports, unlike the 21-byte 0x51
    // reports and the 65-byte 0x52 reports.
    const Case cases[] = {
        {"dpi cable", [&] { return BuildDpiSettings(db, profile, 0); }, dpi(2, 0xFF, 0xFF)},
        {"dpi receiver", [&] { return BuildDpiSettings(db, profile, 1); }, dpi(0xFF, 2, 0xFF)},
        {"dpi second receiver", [&] { return BuildDpiSettings(db, profile, 3); },
         dpi(0xFF, 2, 0xFF)},
        {"dpi bluetooth", [&] { return BuildDpiSettings(db, profile, 2); }, dpi(0xFF, 0xFF, 2)},
        {"rate receiver", [&] { return BuildReportRate(db, profile, 1); },
         Expect(21, {{0, 0x51},
                     {1, 0x41},
                     {2, 0xFF},
                     {3, 4},
                     {4, 0xFF},
                     {5, 125},
                     {7, 0xF4},
                     {8, 0x01},
                     {9, 0xE8},
                     {10, 0x03}})},
        {"sensor", [&] { return BuildSensorSettings(db, profile); },
         Expect(21, {{0, 0x51}, {1, 0x42}, {2, 2}, {3, 1}, {4, 2}, {5, 1}, {7, 2}, {8, 1}})},
        {"debounce", [&] { return BuildDebounceTime(db, profile); },
         Expect(21, {{0, 0x51}, {1, 0x43}, {2, 12}})},
        {"wake-up", [&] { return BuildWakeupMode(db, profile); },
         Expect(21, {{0, 0x51}, {1, 0x47}, {2, 3}})},
        {"paired ids", [] { return BuildPairedIdsQuery(); }, Expect(21, {{0, 0x51}, {1, 0x03}})},
        {"firmware of the mouse behind a receiver", [] { return BuildFirmwareVersionQuery(true); },
         Expect(21, {{0, 0x51}, {1, 0x04}, {2, 0xAA}})},
        {"firmware", [] { return BuildFirmwareVersionQuery(false); },
         Expect(21, {{0, 0x51}, {1, 0x04}})},
        {"device info", [] { return BuildDeviceInfoQuery(); }, Expect(21, {{0, 0x51}, {1, 0x06}})},
        {"device settings", [] { return BuildDeviceSettingsQuery(); },
         Expect(21, {{0, 0x51}, {1, 0x07}})},
        {"restore buttons", [] { return BuildRestoreDefaults(1); },
         Expect(64, {{0, 0x51}, {1, 0x0B}, {2, 0x01}, {3, 0x01}})},
        {"factory reset", [] { return BuildFactoryReset(); },
         Expect(64, {{0, 0x51}, {1, 0x0B}, {2, 0xAA}})},
        {"wireless link", [] { return BuildCheckWirelessLink(); },
         Expect(21, {{0, 0x51}, {1, 0x0C}, {2, 0x02}})},
        {"lighting info", [] { return BuildLightingInfoQuery(); },
         Expect(21, {{0, 0x51}, {1, 0x12}})},
        {"lighting mode", [] { return BuildLightingMode(3); },
         Expect(21, {{0, 0x51}, {1, 0x22}, {2, 1}, {3, 3}})},
        {"brightness", [] { return BuildLightingBrightness(3, 80); },
         Expect(21, {{0, 0x51}, {1, 0x23}, {2, 1}, {3, 3}, {4, 80}})},
        {"speed", [] { return BuildLightingSpeed(2, 4); },
         Expect(21, {{0, 0x51}, {1, 0x27}, {2, 1}, {3, 2}, {4, 4}})},
        {"colour low byte first", [] { return BuildLightingColour(1, 0x00123456u); },
         Expect(21, {{0, 0x51}, {1, 0x28}, {2, 1}, {3, 1}, {4, 0x56}, {5, 0x34}, {6, 0x12}})},
        {"button function",
         [] {
             // The button number goes in byte 2 and the function bytes start at byte 4, leaving
             // byte 3 zero. An empty list sends only the number, as the reset case below expects.
             return BuildButtonFunction(5, {2, 3, 4});
         },
         Expect(65, {{0, 0x52}, {1, 0x52}, {2, 5}, {4, 2}, {5, 3}, {6, 4}})},
        {"button reset", [] { return BuildButtonFunction(7, {}); },
         Expect(65, {{0, 0x52}, {1, 0x52}, {2, 7}})},
        {"button kinds", [] { return BuildButtonKindsQuery(); },
         Expect(65, {{0, 0x52}, {1, 0x61}})},
        {"one button", [] { return BuildButtonFunctionQuery(9); },
         Expect(65, {{0, 0x52}, {1, 0x62}, {2, 9}})},
        {"macro name", [] { return BuildMacroNameQuery(3); },
         Expect(65, {{0, 0x52}, {1, 0x63}, {2, 3}})},
        {"button macro", [] { return BuildButtonMacroQuery(3, false); },
         Expect(65, {{0, 0x52}, {1, 0x65}, {2, 3}})},
        {"button macro continued", [] { return BuildButtonMacroQuery(3, true); },
         Expect(65, {{0, 0x52}, {1, 0x65}, {2, 3}, {4, 0xFF}, {5, 0xFF}})},
    };
    // SCOPED_TRACE adds the case name to any failure, because all cases share one EXPECT_EQ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.build(), c.expected);
    }
}

TEST_F(ReportsTest, WriteProfileLeavesOutLongFunctionsAndStopsAtElevenEntries) {
    Set(L"report_rate", L"3");
    Set(L"dpi_index", L"1");
    Set(L"sensor_flag", L"53");  // 0x35: 0x04 and 0x10 of the switch bits, and others
    Set(L"liftoff_height", L"1");
    Set(L"scroll_flag", L"2");
    Set(L"e-sports_flag", L"2");
    Set(L"button_respondtime", L"8");
    // Buttons 1 to 3 (a macro, kind 7 with a second value, and system code 8) have no entry in the
    // expected report. Button 4, also kind 8 but with value 3, does have one. So whether an entry
    // is left out depends on the whole assignment, not only on its kind.
    Assign(0, 1, 1);
    Assign(1, 4, 3);         // macro
    Assign(2, 7, 1026, 30);  // fire key
    Assign(3, 8, 8);         // system code 8
    Assign(4, 8, 3);         // a short system code
    // Eleven more buttons of kind 2 are more than the entries left, so the report must stop after
    // button 13.
    for (int button = 5; button < 16; ++button) {
        Assign(button, 2, button, 1);
    }
    // Fills five of the seven bytes: kind, value and value2, each cut to a byte, then 0x77 and
    // 0x99. Only bytes 1 to 3 reach an entry, so 0x99 at index 4 is left out.
    auto encode = [](const ButtonAssignment& a, std::array<uint8_t, 7>& bytes) {
        bytes = {static_cast<uint8_t>(a.macro_type), static_cast<uint8_t>(a.macro_value),
                 static_cast<uint8_t>(a.macro_value2), 0x77, 0x99};
    };
    int pauses = 0;
    // The pause callback only counts its calls.
    Report r = BuildWriteProfile(db, profile, encode, [&] { ++pauses; });
    ASSERT_EQ(r.size(), 65u);
    EXPECT_EQ(r[0], 0x52);
    EXPECT_EQ(r[1], 0x57);
    EXPECT_EQ(r[2], 0);
    // Bytes 3 to 5 hold one byte per connection. As in the settings answer parsed below, 0x31
    // reads as rate code 3 and level 1.
    EXPECT_EQ(r[3], 0x31);
    EXPECT_EQ(r[4], 0x31);
    EXPECT_EQ(r[5], 0x31);
    EXPECT_EQ(r[6], 0xE8);  // 1000
    EXPECT_EQ(r[7], 0x03);
    EXPECT_EQ(r[14], 0xE0);  // 12000
    EXPECT_EQ(r[15], 0x2E);
    EXPECT_EQ(r[16], 0);
    // The expected 0xD5 differs from the stored 0x35, so the builder rebuilds this byte rather
    // than copying sensor_flag.
    EXPECT_EQ(r[17], 0x01 | 0x04 | 0x10 | 0x40 | 0x80);
    EXPECT_EQ(r[18], 8);
    EXPECT_EQ(r[19], 0);
    // Entries start at byte 20 in steps of four. The first byte of each is button * 16 + kind
    // (button 0, kind 1 gives 0x01; button 4, kind 8 gives 0x48), followed by encoder bytes 1 to
    // 3.
    const uint8_t first[] = {0x01, 1, 0, 0x77};
    const uint8_t second[] = {0x48, 3, 0, 0x77};
    EXPECT_TRUE(std::equal(first, first + 4, r.begin() + 20));
    EXPECT_TRUE(std::equal(second, second + 4, r.begin() + 24));
    // Byte 28 is the third entry, right after button 4, which confirms that buttons 1 to 3 were
    // skipped.
    EXPECT_EQ(r[28], 0x52);  // button 5, kind 2
    // (60 - 20) / 4 = 10 is the last index of eleven entries, which end at byte 63 of 65. 13 * 16
    // + 2 = 0xD2, so buttons 14 and 15 find no room.
    EXPECT_EQ(r[60], 0xD2);  // the eleventh entry: button 13
    // As many pauses as entries written.
    EXPECT_EQ(pauses, 11);
}

TEST_F(ReportsTest, WriteProfileMarksUnfilledEntries) {
    // Built without a pause callback and with an encoder that writes nothing. Every one of the
    // eleven entries must then read 0xF0 followed by 0.
    Report r = BuildWriteProfile(db, profile, [](const ButtonAssignment&, auto&) {});
    for (int entry = 0; entry < 11; ++entry) {
        EXPECT_EQ(r[20 + 4 * entry], 0xF0);
        EXPECT_EQ(r[21 + 4 * entry], 0);
    }
}

TEST(ReportParsers, DeviceInfoAndSettings) {
    // Device info: bytes 2 and 3 are little-endian (0x34, 0x12 gives 0x1234). Byte 10 alone yields
    // both work mode 1 and online, byte 11 is the battery and byte 12 is charging.
    Report info =
        Expect(21, {{0, 0x51}, {1, 0x06}, {2, 0x34}, {3, 0x12}, {10, 0x09}, {11, 77}, {12, 1}});
    auto parsed = ParseDeviceInfo(info.data(), info.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value2, 0x1234);
    EXPECT_EQ(parsed->work_mode, 1);
    EXPECT_TRUE(parsed->online);
    EXPECT_EQ(parsed->battery_level, 77);
    EXPECT_EQ(parsed->charging, 1);

    // Settings: byte 2 is the profile index, and bytes 3 to 5 give one byte per connection with
    // the rate code in the high nibble and the level in the low one. So 0x31 is rate 3, level 1
    // for mode 0; 0x42 is level 2 for mode 3; and 0x13 is rate 1 for mode 2. DPI groups start at
    // byte 6, the sensor is at byte 16 and debounce at byte 18.
    Report settings = Expect(21, {{0, 0x51},
                                  {1, 0x07},
                                  {2, 2},
                                  {3, 0x31},
                                  {4, 0x42},
                                  {5, 0x13},
                                  {6, 0x90},
                                  {7, 0x01},
                                  {16, 0x5D},
                                  {17, 4},
                                  {18, 9}});
    auto s = ParseDeviceSettings(settings.data(), settings.size());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->profile_index, 2);
    EXPECT_EQ(s->dpi[0], 400);
    EXPECT_EQ(s->Level(0), 1);
    EXPECT_EQ(s->RateCode(0), 3);
    EXPECT_EQ(s->Level(3), 2);
    EXPECT_EQ(s->RateCode(2), 1);
    EXPECT_FALSE(s->Level(5));  // no per-connection byte for work mode 5
    EXPECT_FALSE(s->RateCode(5));
    EXPECT_EQ(s->sensor, 0x5D);
    EXPECT_EQ(s->debounce, 9);
}

// Each parser checks prefix, subcommand and size. 12 bytes of info are too few, 19 of settings, 4
// of lighting info, 17 of button kinds and 10 of one button's function. A settings answer naming
// profile index 5 is refused.
TEST(ReportParsers, RejectShortOrForeignAnswers) {
    Report info = Expect(21, {{0, 0x51}, {1, 0x06}});
    EXPECT_FALSE(ParseDeviceInfo(info.data(), 12));
    Report wrong = Expect(21, {{0, 0x51}, {1, 0x07}});
    EXPECT_FALSE(ParseDeviceInfo(wrong.data(), wrong.size()));
    EXPECT_FALSE(ParseDeviceSettings(wrong.data(), 19));
    Report badProfile = Expect(21, {{0, 0x51}, {1, 0x07}, {2, 5}});
    EXPECT_FALSE(ParseDeviceSettings(badProfile.data(), badProfile.size()));
    Report light = Expect(21, {{0, 0x51}, {1, 0x12}, {2, 1}, {3, 9}, {4, 2}});
    // The mode count is read from byte 3.
    EXPECT_EQ(ParseLightingInfo(light.data(), light.size())->mode_count, 9);
    EXPECT_FALSE(ParseLightingInfo(light.data(), 4));
    Report kinds = Expect(65, {{0, 0x52}, {1, 0x61}, {2, 1}, {17, 4}});
    // Kinds start at byte 2, so byte 17 is entry 15. A 17-byte report therefore lacks the last
    // entry and is refused.
    EXPECT_EQ((*ParseButtonKinds(kinds.data(), kinds.size()))[15], 4);
    EXPECT_FALSE(ParseButtonKinds(kinds.data(), 17));
    Report one = Expect(65, {{0, 0x52}, {1, 0x62}, {5, 2}, {10, 6}});
    // One button's function starts at byte 5, so byte 10 is index 5.
    EXPECT_EQ((*ParseButtonFunction(one.data(), one.size()))[5], 6);
    EXPECT_FALSE(ParseButtonFunction(one.data(), 10));
}

TEST(ReportParsers, LengthBytesAreBoundedByTheReport) {
    // Firmware version: n bytes from byte 3, at most 18 and never past the report.
    Report fw = Expect(21, {{0, 0x51}, {1, 0x04}, {2, 4}, {3, '1'}, {4, '.'}, {5, '2'}, {6, '3'}});
    EXPECT_EQ(ParseFirmwareVersion(fw.data(), fw.size()), "1.23");
    fw[2] = 0;
    EXPECT_EQ(ParseFirmwareVersion(fw.data(), fw.size()), "");
    fw[2] = 0xFF;
    // Length 0xFF over 5 bytes: only bytes 3 and 4 exist, giving "1.".
    EXPECT_EQ(ParseFirmwareVersion(fw.data(), 5), "1.");
    for (size_t i = 3; i < 21; ++i) {
        fw[i] = 'x';
    }
    // Length 0xFF over the full 21 bytes gives 21 - 3 = 18, the cap.
    EXPECT_EQ(ParseFirmwareVersion(fw.data(), fw.size()).size(), 18u);

    // Macro name: the length is in byte 3 and the text starts at byte 4. 200 is asked for, but 65
    // - 4 = 61 bytes exist; with 10 bytes, 6 exist.
    Report name = Expect(65, {{0, 0x52}, {1, 0x63}, {3, 200}});
    for (size_t i = 4; i < 65; ++i) {
        name[i] = 'n';
    }
    EXPECT_EQ(ParseMacroName(name.data(), name.size()).size(), 61u);
    EXPECT_EQ(ParseMacroName(name.data(), 10).size(), 6u);

    // Macro packet: byte 3 set means more packets follow, byte 6 is the data length and the data
    // starts at byte 7. 58 fills 65 - 7 exactly; 59 would pass the end and is refused.
    Report macro = Expect(65, {{0, 0x52}, {1, 0x65}, {3, 1}, {6, 58}});
    auto packet = ParseButtonMacroPacket(macro.data(), macro.size());
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->more);
    EXPECT_EQ(packet->data.size(), 58u);
    macro[6] = 59;
    EXPECT_FALSE(ParseButtonMacroPacket(macro.data(), macro.size()));
    macro[6] = 30;
    EXPECT_FALSE(ParseButtonMacroPacket(macro.data(), 21));  // fewer bytes than announced
}

TEST(ReportParsers, DeviceReports) {
    // Prefix 0x54 and kind 0xE2: battery at byte 5, DPI level at 6 and rate code at 7. 9 bytes are
    // too few.
    Report e2 = Expect(21, {{0, 0x54}, {1, 0xE2}, {2, 1}, {3, 1}, {4, 1}, {5, 80}, {6, 3}, {7, 2}});
    auto r = ParseDeviceReport(e2.data(), e2.size());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mouse.battery_level, 80);
    EXPECT_EQ(r->mouse.dpi_level, 3);
    EXPECT_EQ(r->mouse.rate_code, 2);
    EXPECT_FALSE(ParseDeviceReport(e2.data(), 9));
    // Kind 0xE1: brightness at byte 5, colour at bytes 6 to 8 low byte first, giving 0x332211. The
    // kept bytes start at byte 9, so byte 12 is kept[3]; 12 bytes are too few.
    Report e1 = Expect(
        21,
        {{0, 0x54}, {1, 0xE1}, {2, 4}, {4, 2}, {5, 90}, {6, 0x11}, {7, 0x22}, {8, 0x33}, {12, 7}});
    r = ParseDeviceReport(e1.data(), e1.size());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lighting.colour, 0x332211u);
    EXPECT_EQ(r->lighting.brightness, 90);
    EXPECT_EQ(r->lighting.kept[3], 7);
    EXPECT_FALSE(ParseDeviceReport(e1.data(), 12));
    Report e4 = Expect(21, {{0, 0x54}, {1, 0xE4}, {2, 2}});
    EXPECT_EQ(ParseDeviceReport(e4.data(), e4.size())->status, 2);
    // A foreign prefix (0x53) and an unknown kind (0xE5) both give no report.
    Report other = Expect(21, {{0, 0x53}, {1, 0xE2}});
    EXPECT_FALSE(ParseDeviceReport(other.data(), other.size()));
    other[0] = 0x54, other[1] = 0xE5;
    EXPECT_FALSE(ParseDeviceReport(other.data(), other.size()));
}

}  // namespace
