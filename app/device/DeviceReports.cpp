/*
 * Builds the fixed-length vendor reports the mouse is driven with and parses its answers and
 * spontaneous reports. Each builder starts from Empty, which sets report id and command and
 * zero-fills the rest, then fills values read from the profile's configuration rows through
 * ConfigInt, where a missing or non-numeric row becomes 0. Values that differ per connection go
 * into a three-byte triplet in which only the current mode's byte is set. DpiSettingsProblem and
 * ReportRateProblem check the same rows the DPI and rate builders send, so a caller can refuse a
 * damaged store before building. Each parser takes a raw pointer and length and returns nothing
 * unless id, command and minimum length match.
 */
#include "app/device/DeviceReports.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "app/operations/PerformanceSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/core/Utf8.h"

namespace DeviceReports {

// wcstol reads leading decimal digits and stops at the first other character, so "1600" gives
// 1600, "12ab" gives 12 and "abc" gives 0.
int ConfigInt(DeviceDataDB& db, int profile, const wchar_t* key) {
    std::wstring text;
    if (!db.GetConfigValue(profile, key, text)) {
        return 0;
    }
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// Length must be at least 2 for the id and command bytes.
Report Empty(uint8_t reportId, uint8_t command, size_t length) {
    Report report(length, 0);
    report[0] = reportId;
    report[1] = command;
    return report;
}

// Byte of a cable, receiver, Bluetooth triplet that stands for the connection mode.
static int TripletSlot(int mode) {
    return mode == 0 ? 0 : mode == 2 ? 2 : 1;
}

// Example: mode 2, value 5 at offset 2 writes FF FF 05 into bytes 2-4.
void PutTriplet(Report& report, size_t offset, int mode, uint8_t value) {
    const int slot = TripletSlot(mode);
    for (int i = 0; i < 3; ++i) {
        report[offset + i] = i == slot ? value : 0xFF;
    }
}

// Low byte first; 1600 (0x0640) writes 40 06. Only the low 16 bits are kept.
static void Put16(Report& report, size_t offset, int value) {
    report[offset] = static_cast<uint8_t>(value & 0xFF);
    report[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

Report BuildPairedIdsQuery() {
    return Empty(0x51, 0x03, kShortLength);
}

Report BuildFirmwareVersionQuery(bool mouseBehindReceiver) {
    Report r = Empty(0x51, 0x04, kShortLength);
    r[2] = mouseBehindReceiver ? 0xAA : 0x00;
    return r;
}

Report BuildDeviceInfoQuery() {
    return Empty(0x51, 0x06, kShortLength);
}
Report BuildDeviceSettingsQuery() {
    return Empty(0x51, 0x07, kShortLength);
}

// Restore and factory reset share command 0x0B in the 64-byte report and differ only in byte 2:
// 0x01 with a mask in byte 3, or 0xAA alone.
Report BuildRestoreDefaults(uint8_t mask) {
    Report r = Empty(0x51, 0x0B, kResetLength);
    r[2] = 0x01;
    r[3] = mask;
    return r;
}

Report BuildFactoryReset() {
    Report r = Empty(0x51, 0x0B, kResetLength);
    r[2] = 0xAA;
    return r;
}

Report BuildCheckWirelessLink() {
    Report r = Empty(0x51, 0x0C, kShortLength);
    r[2] = 0x02;
    return r;
}

Report BuildLightingInfoQuery() {
    return Empty(0x51, 0x12, kShortLength);
}

// The common lighting layout: byte 2 is 0x01, byte 3 the mode, and callers place their value from
// byte 4 on.
static Report LightingReport(uint8_t command, uint8_t mode) {
    Report r = Empty(0x51, command, kShortLength);
    r[2] = 0x01;
    r[3] = mode;
    return r;
}

Report BuildLightingMode(uint8_t mode) {
    return LightingReport(0x22, mode);
}

Report BuildLightingBrightness(uint8_t mode, uint8_t brightness) {
    Report r = LightingReport(0x23, mode);
    r[4] = brightness;
    return r;
}

Report BuildLightingSpeed(uint8_t mode, uint8_t speed) {
    Report r = LightingReport(0x27, mode);
    r[4] = speed;
    return r;
}

// Example: 0x00123456 writes 56 34 12 into bytes 4-6; the top byte is dropped.
Report BuildLightingColour(uint8_t mode, uint32_t colour) {
    Report r = LightingReport(0x28, mode);
    r[4] = static_cast<uint8_t>(colour & 0xFF);
    r[5] = static_cast<uint8_t>((colour >> 8) & 0xFF);
    r[6] = static_cast<uint8_t>((colour >> 16) & 0xFF);
    return r;
}

// Level order here fixes both where PutDpiLevels writes each level and the order
// DpiSettingsProblem checks them.
static const wchar_t* const kDpiKeys[5] = {L"dpi_group0_value", L"dpi_group1_value",
                                           L"dpi_group2_value", L"dpi_group3_value",
                                           L"dpi_group4_value"};

// Fills ten bytes, two per level, e.g. offset 5 covers bytes 5-14.
static void PutDpiLevels(Report& report, size_t offset, DeviceDataDB& db, int profile) {
    for (int level = 0; level < 5; ++level) {
        Put16(report, offset + 2 * level, ConfigInt(db, profile, kDpiKeys[level]));
    }
}

// Bounds are inclusive; OutOfRange(L"dpi_count", 0, 1, 5) gives "dpi_count 0 is outside 1 to 5".
static std::string OutOfRange(const wchar_t* key, int value, int low, int high) {
    if (value >= low && value <= high) {
        return {};
    }
    return Quorl::WideToUtf8(key) + " " + std::to_string(value) + " is outside " +
           std::to_string(low) + " to " + std::to_string(high);
}

// Only the first problem is returned: levels in order, then the active level, then the level
// count.
std::string DpiSettingsProblem(DeviceDataDB& db, int profile) {
    for (const wchar_t* key : kDpiKeys) {
        if (std::string problem = OutOfRange(key, ConfigInt(db, profile, key), kMinDpi, kMaxDpi);
            !problem.empty()) {
            return problem;
        }
    }
    std::string problem =
        OutOfRange(L"dpi_index", ConfigInt(db, profile, L"dpi_index"), 0, kDpiLevels - 1);
    if (problem.empty()) {
        problem = OutOfRange(L"dpi_count", ConfigInt(db, profile, L"dpi_count"), 1, kDpiLevels);
    }
    return problem;
}

std::string ReportRateProblem(DeviceDataDB& db, int profile) {
    return OutOfRange(L"report_rate", ConfigInt(db, profile, L"report_rate"), 0,
                      kReportRateCodes - 1);
}

// Layout: triplet of the active level in bytes 2-4, five levels in 5-14, level count in 15.
Report BuildDpiSettings(DeviceDataDB& db, int profile, int mode) {
    Report r = Empty(0x51, 0x40, kShortLength);
    PutTriplet(r, 2, mode, static_cast<uint8_t>(ConfigInt(db, profile, L"dpi_index")));
    PutDpiLevels(r, 5, db, profile);
    r[15] = static_cast<uint8_t>(ConfigInt(db, profile, L"dpi_count"));
    return r;
}

// The rate code goes into the triplet; bytes 5-10 always carry 125, 500 and 1000, each low byte
// first.
Report BuildReportRate(DeviceDataDB& db, int profile, int mode) {
    Report r = Empty(0x51, 0x41, kShortLength);
    PutTriplet(r, 2, mode, static_cast<uint8_t>(ConfigInt(db, profile, L"report_rate")));
    Put16(r, 5, 125);
    Put16(r, 7, 500);
    Put16(r, 9, 1000);
    return r;
}

// Sensor flag bits 0x04, 0x08 and 0x10 become bytes 3-5, 1 when set and 2 when clear, so flags
// 0x0C give 1, 1, 2; byte 6 stays zero.
Report BuildSensorSettings(DeviceDataDB& db, int profile) {
    Report r = Empty(0x51, 0x42, kShortLength);
    int flags = ConfigInt(db, profile, L"sensor_flag");
    r[2] = static_cast<uint8_t>(ConfigInt(db, profile, L"liftoff_height"));
    r[3] = (flags & 0x04) ? 1 : 2;
    r[4] = (flags & 0x08) ? 1 : 2;
    r[5] = (flags & 0x10) ? 1 : 2;
    r[7] = static_cast<uint8_t>(ConfigInt(db, profile, L"scroll_flag"));
    r[8] = static_cast<uint8_t>(ConfigInt(db, profile, L"e-sports_flag"));
    return r;
}

Report BuildDebounceTime(DeviceDataDB& db, int profile) {
    Report r = Empty(0x51, 0x43, kShortLength);
    r[2] = static_cast<uint8_t>(ConfigInt(db, profile, L"button_respondtime"));
    return r;
}

Report BuildWakeupMode(DeviceDataDB& db, int profile) {
    Report r = Empty(0x51, 0x47, kShortLength);
    r[2] = static_cast<uint8_t>(ConfigInt(db, profile, L"wakeup_mode"));
    return r;
}

// Byte 3 stays zero; the ten function bytes fill bytes 4-13.
Report BuildButtonFunction(uint8_t button, const std::array<uint8_t, 10>& function) {
    Report r = Empty(0x52, 0x52, kBulkLength);
    r[2] = button;
    std::copy(function.begin(), function.end(), r.begin() + 4);
    return r;
}

Report BuildButtonKindsQuery() {
    return Empty(0x52, 0x61, kBulkLength);
}

Report BuildButtonFunctionQuery(uint8_t button) {
    Report r = Empty(0x52, 0x62, kBulkLength);
    r[2] = button;
    return r;
}

Report BuildMacroNameQuery(uint8_t button) {
    Report r = Empty(0x52, 0x63, kBulkLength);
    r[2] = button;
    return r;
}

// A continuation query sets bytes 4-5 to 0xFF; the first query leaves them zero.
Report BuildButtonMacroQuery(uint8_t button, bool continuation) {
    Report r = Empty(0x52, 0x65, kBulkLength);
    r[2] = button;
    if (continuation) {
        r[4] = 0xFF;
        r[5] = 0xFF;
    }
    return r;
}

bool NeedsOwnReport(const ButtonAssignment& a) {
    return a.macro_type == 4 || a.macro_type == 7 || (a.macro_type == 8 && a.macro_value == 8);
}

// Byte 2 takes profile - 1, so profile 1 writes 0. Bytes 3-5 all get report_rate * 16 + dpi_index,
// with no per-mode masking: rate 2 and index 3 give 0x23, the same packing Level and RateCode
// unpack. Levels fill 6-15, byte 17 packs sensor bits and byte 18 the debounce time. Eleven 4-byte
// button entries then fill bytes 20-63.
Report BuildWriteProfile(DeviceDataDB& db, int profile, const ButtonEncoder& encode,
                         const std::function<void()>& pauseEachEntry) {
    Report r = Empty(0x52, 0x57, kBulkLength);
    r[2] = static_cast<uint8_t>(profile - 1);
    uint8_t rate = static_cast<uint8_t>(ConfigInt(db, profile, L"report_rate") * 16 +
                                        ConfigInt(db, profile, L"dpi_index"));
    r[3] = r[4] = r[5] = rate;
    PutDpiLevels(r, 6, db, profile);
    int flags = ConfigInt(db, profile, L"sensor_flag");
    uint8_t sensor = static_cast<uint8_t>(ConfigInt(db, profile, L"liftoff_height"));
    // Liftoff height shares the byte with the flag bits, e.g. height 1, flags 0x08 and scroll_flag
    // 2 give 0x49.
    sensor |= static_cast<uint8_t>(flags & (0x04 | 0x08 | 0x10));
    if (ConfigInt(db, profile, L"scroll_flag") == 2) {
        sensor |= 0x40;
    }
    if (ConfigInt(db, profile, L"e-sports_flag") == 2) {
        sensor |= 0x80;
    }
    r[17] = sensor;
    r[18] = static_cast<uint8_t>(ConfigInt(db, profile, L"button_respondtime"));
    // Every entry first gets 0xF0 in its first byte, so entries left unfilled keep it.
    for (int entry = 0; entry < kProfileButtonEntries; ++entry) {
        r[20 + 4 * entry] = 0xF0;
    }
    int filled = 0;
    // Buttons with no assignment row or needing their own report are skipped without using an
    // entry, so entry positions need not match button numbers. The loop stops after 11 entries or
    // 16 buttons.
    for (int button = 0; button < 16 && filled < kProfileButtonEntries; ++button) {
        ButtonAssignment a;
        if (!db.GetButtonAssignment(profile, button, a) || NeedsOwnReport(a)) {
            continue;
        }
        // The pause runs only for buttons that will actually be encoded.
        if (pauseEachEntry) {
            pauseEachEntry();
        }
        // Zeroed so an encoder that fills fewer bytes leaves the rest 0; only bytes 0-3 are used,
        // and only the low nibble of byte 0.
        std::array<uint8_t, 7> bytes{};
        encode(a, bytes);
        size_t at = 20 + 4 * filled;
        // Button number in the high nibble, kind in the low, e.g. button 3 with kind 2 gives 0x32;
        // buttons stop at 15, so the nibble cannot overflow.
        r[at] = static_cast<uint8_t>(button * 16 + (bytes[0] & 0x0F));
        r[at + 1] = bytes[1];
        r[at + 2] = bytes[2];
        r[at + 3] = bytes[3];
        ++filled;
    }
    return r;
}

// needed must cover the highest index the caller reads, so every later access stays inside length.
static bool Is(const uint8_t* data, size_t length, size_t needed, uint8_t id, uint8_t command) {
    return data != nullptr && length >= needed && data[0] == id && data[1] == command;
}

// Byte 10 packs the work mode in its low three bits and online in bit 3, e.g. 0x0A gives mode 2,
// online. The cast on d[7] keeps its shift by 24 unsigned.
std::optional<DeviceInfo> ParseDeviceInfo(const uint8_t* d, size_t length) {
    if (!Is(d, length, 13, 0x51, 0x06)) {
        return std::nullopt;
    }
    DeviceInfo info;
    info.value2 = static_cast<uint16_t>(d[2] | (d[3] << 8));
    info.value4 = d[4] | (d[5] << 8) | (d[6] << 16) | (static_cast<uint32_t>(d[7]) << 24);
    info.value8 = static_cast<uint16_t>(d[8] | (d[9] << 8));
    info.work_mode = d[10] & 0x07;
    info.online = (d[10] & 0x08) != 0;
    info.battery_level = d[11];
    info.charging = d[12];
    return info;
}

// The work mode's byte of the triplet: level in the low four bits, rate code above them.
static std::optional<uint8_t> ConnectionByte(const DeviceSettings& s, int workMode) {
    if (workMode < 0 || workMode > 3) {
        return std::nullopt;
    }
    return s.per_connection[TripletSlot(workMode)];
}

std::optional<int> DeviceSettings::Level(int workMode) const {
    std::optional<uint8_t> byte = ConnectionByte(*this, workMode);
    return byte ? std::optional<int>(*byte & 0x0F) : std::nullopt;
}

// Bits 4-6 only, so 0x23 gives rate code 2 with level 3 from the low nibble, and bit 7 is dropped.
std::optional<int> DeviceSettings::RateCode(int workMode) const {
    std::optional<uint8_t> byte = ConnectionByte(*this, workMode);
    return byte ? std::optional<int>((*byte >> 4) & 0x07) : std::nullopt;
}

std::optional<DeviceSettings> ParseDeviceSettings(const uint8_t* d, size_t length) {
    // A profile the program does not have would be written nowhere sensible.
    if (!Is(d, length, 20, 0x51, 0x07) || d[2] > 4) {
        return std::nullopt;
    }
    DeviceSettings s;
    s.profile_index = d[2];
    s.per_connection = {d[3], d[4], d[5]};
    for (int level = 0; level < 5; ++level) {
        s.dpi[level] = d[6 + 2 * level] | (d[7 + 2 * level] << 8);
    }
    s.sensor = d[16];
    s.dpi_flag = d[17];
    s.debounce = d[18];
    return s;
}

std::optional<LightingInfo> ParseLightingInfo(const uint8_t* d, size_t length) {
    if (!Is(d, length, 5, 0x51, 0x12)) {
        return std::nullopt;
    }
    return LightingInfo{d[2], d[3], d[4]};
}

// Text after its length byte at `at`, bounded by max and by what arrived, cut at a NUL.
static std::string LengthPrefixedText(const uint8_t* d, size_t length, size_t at, size_t max) {
    size_t n = std::min<size_t>({d[at], max, length - at - 1});
    std::string text(reinterpret_cast<const char*>(d + at + 1), n);
    return text.substr(0, text.find('\0'));
}

std::string ParseFirmwareVersion(const uint8_t* d, size_t length) {
    if (!Is(d, length, 3, 0x51, 0x04)) {
        return {};
    }
    return LengthPrefixedText(d, length, 2, kFirmwareTextMax);
}

std::string ParseMacroName(const uint8_t* d, size_t length) {
    if (!Is(d, length, 4, 0x52, 0x63)) {
        return {};
    }
    return LengthPrefixedText(d, length, 3, kMacroNameMax);
}

std::optional<MacroPacket> ParseButtonMacroPacket(const uint8_t* d, size_t length) {
    // The count byte d[6] is limited both by the packet size and by the bytes that actually follow
    // byte 7; length is at least 7 here, so length - 7 cannot wrap.
    if (!Is(d, length, 7, 0x52, 0x65) || d[6] > kMacroPacketData || d[6] > length - 7) {
        return std::nullopt;
    }
    MacroPacket packet;
    packet.more = d[3] == 1;
    packet.data.assign(d + 7, d + 7 + d[6]);
    return packet;
}

std::optional<std::array<uint8_t, 16>> ParseButtonKinds(const uint8_t* d, size_t length) {
    if (!Is(d, length, 18, 0x52, 0x61)) {
        return std::nullopt;
    }
    std::array<uint8_t, 16> kinds{};
    std::copy(d + 2, d + 18, kinds.begin());
    return kinds;
}

std::optional<std::array<uint8_t, 6>> ParseButtonFunction(const uint8_t* d, size_t length) {
    if (!Is(d, length, 11, 0x52, 0x62)) {
        return std::nullopt;
    }
    std::array<uint8_t, 6> bytes{};
    // Bytes 2-4 of the answer are skipped; the six bytes from 5 through 10 are returned.
    std::copy(d + 5, d + 11, bytes.begin());
    return bytes;
}

std::optional<DeviceReport> ParseDeviceReport(const uint8_t* d, size_t length) {
    // Report id 0x54 marks spontaneous device reports. Kinds E0, E3 and E6 carry only their kind,
    // and E5 or any unknown kind returns nothing.
    if (d == nullptr || length < 2 || d[0] != 0x54) {
        return std::nullopt;
    }
    DeviceReport report;
    report.kind = d[1];
    switch (d[1]) {
        case 0xE0:
        case 0xE3:
        case 0xE6:
            return report;
        case 0xE1:
            if (length < 13) {
                return std::nullopt;
            }
            // Byte 3 is not read; the colour is three bytes low first, and bytes 9-12 are copied
            // unchanged into kept.
            report.lighting.mode = d[2];
            report.lighting.speed = d[4];
            report.lighting.brightness = d[5];
            report.lighting.colour = d[6] | (d[7] << 8) | (d[8] << 16);
            std::copy(d + 9, d + 13, report.lighting.kept.begin());
            return report;
        case 0xE2:
            if (length < 10) {
                return std::nullopt;
            }
            // Bytes 2-7 fill the state in field order: work mode, online, charging, battery level,
            // DPI level, rate code.
            report.mouse = {d[2], d[3], d[4], d[5], d[6], d[7]};
            return report;
        case 0xE4:
            if (length < 3) {
                return std::nullopt;
            }
            report.status = d[2];
            return report;
        default:
            return std::nullopt;
    }
}

}  // namespace DeviceReports
