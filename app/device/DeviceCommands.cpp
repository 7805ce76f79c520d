/*
 * Implements the vendor commands on top of HidDeviceManager. Each command builds a report with
 * DeviceReports and passes it through one of three exchanges, and any failure is traced under the
 * command's byte name. Send only writes. SendReadBack writes and reads the answer back over the
 * same feature report. ReadExchange uses SendReadBack except in receiver modes, where it waits for
 * an acknowledgement. ReadParsed pairs an exchange with a parser and touches the caller's value
 * only when both succeed. Values that go out are checked first, either against the lighting ranges
 * or through the store's problem checks, and are refused with a trace instead of being sent.
 */
#include "app/device/DeviceCommands.h"

#include <string>

#include "app/device/AnsiText.h"
#include "app/device/DeviceTask.h"
#include "app/device/DeviceTrace.h"
#include "app/device/HidDeviceManager.h"
#include "app/store/DeviceDataDB.h"

using namespace DeviceReports;

namespace {
using Exchange = bool (DeviceCommands::*)(Report&, const char*);

// Runs a reading exchange and parses its answer; a malformed answer is traced and leaves `out`
// as it was.
template <typename Value, typename Parser>
bool ReadParsed(DeviceCommands& commands, Exchange exchange, Report report, const char* name,
                Parser parse, Value& out) {
    // The exchange is a member pointer, so one template serves SendReadBack and ReadExchange; the
    // report is a local copy that the exchange cuts down to the answer's length.
    if (!(commands.*exchange)(report, name)) {
        return false;
    }
    auto parsed = parse(report.data(), report.size());
    if (!parsed) {
        TraceDeviceFailure(std::string(name) + ": malformed answer");
        return false;
    }
    out = std::move(*parsed);
    return true;
}
}  // namespace

DeviceCommands::DeviceCommands(HidDeviceManager& hid, DeviceDataDB& db) : hid_(hid), db_(db) {}

bool DeviceCommands::Fail(const char* name, const char* what) {
    // Always returns false, so callers can write "return Send(...) || Fail(...)" and get the send
    // result.
    TraceDeviceFailure(std::string(name) + ": " + what);
    return false;
}

bool DeviceCommands::Send(Report& report, const char* name) {
    return hid_.SendFeatureReport(report.data(), report.size(), false) || Fail(name, "send failed");
}

bool DeviceCommands::SendReadBack(Report& report, const char* name) {
    size_t received = 0;
    if (!hid_.SendFeatureReport(report.data(), report.size(), true, &received)) {
        return Fail(name, "no answer");
    }
    // Past what came back the buffer still holds the request; the parsers see only the answer.
    report.resize(received);
    return true;
}

bool DeviceCommands::ReadExchange(Report& report, const char* name) {
    // Cable and Bluetooth modes read the answer straight back; receiver modes go through the
    // acknowledged exchange below.
    if (!IsReceiverMode(hid_.GetConnectionMode())) {
        return SendReadBack(report, name);
    }
    size_t received = 0;
    if (!hid_.SendAndWaitAck(report.data(), report.size(), &received)) {
        return Fail(name, "not acknowledged");
    }
    report.resize(received);
    return true;
}

bool DeviceCommands::ReadDeviceInfo(DeviceInfo& info) {
    return ReadParsed(*this, &DeviceCommands::SendReadBack, BuildDeviceInfoQuery(), "0x51 0x06",
                      ParseDeviceInfo, info);
}

bool DeviceCommands::ReadDeviceSettings(DeviceSettings& settings) {
    return ReadParsed(*this, &DeviceCommands::SendReadBack, BuildDeviceSettingsQuery(), "0x51 0x07",
                      ParseDeviceSettings, settings);
}

bool DeviceCommands::ReadLightingInfo(LightingInfo& info) {
    return ReadParsed(*this, &DeviceCommands::ReadExchange, BuildLightingInfoQuery(), "0x51 0x12",
                      ParseLightingInfo, info);
}

// A damaged store's lighting value is not sent: the report would carry only its low byte.
bool DeviceCommands::LightingOutOfRange(const char* name, int mode, long long value,
                                        long long maximum) {
    // !Fail(...) is true, so the function returns true, meaning "out of range", after the reason
    // has been traced.
    if (mode < 0 || mode >= kLightingModeCount) {
        return !Fail(name, ("not sent, mode " + std::to_string(mode) + " is not 0-6").c_str());
    }
    // Both checks are done in long long, so a uint32_t colour keeps its value: 0xFF0000FF is above
    // 0xFFFFFF and is refused instead of being cut down.
    if (value < 0 || value > maximum) {
        return !Fail(name, ("not sent, " + std::to_string(value) + " is outside 0-" +
                            std::to_string(maximum))
                               .c_str());
    }
    return false;
}

bool DeviceCommands::SendLightingMode(int mode) {
    // A value of 0 against a maximum of 0 always passes, so only the mode is checked here.
    if (LightingOutOfRange("0x51 0x22", mode, 0, 0)) {
        return false;
    }
    Report r = BuildLightingMode(static_cast<uint8_t>(mode));
    return Send(r, "0x51 0x22");
}

bool DeviceCommands::SendTwice(const Report& report, const char* name) {
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        Report r = report;
        // Send comes first in the expression, so the second copy still goes out when the first
        // failed; ok stays true only if both went.
        ok = Send(r, name) && ok;
    }
    return ok;
}

bool DeviceCommands::SendLightingBrightness(int mode, int brightness) {
    if (LightingOutOfRange("0x51 0x23", mode, brightness, 255)) {
        return false;
    }
    return SendTwice(
        BuildLightingBrightness(static_cast<uint8_t>(mode), static_cast<uint8_t>(brightness)),
        "0x51 0x23");
}

bool DeviceCommands::SendLightingSpeed(int mode, int speed) {
    if (LightingOutOfRange("0x51 0x27", mode, speed, 255)) {
        return false;
    }
    return SendTwice(BuildLightingSpeed(static_cast<uint8_t>(mode), static_cast<uint8_t>(speed)),
                     "0x51 0x27");
}

bool DeviceCommands::SendLightingColour(int mode, uint32_t colour) {
    if (LightingOutOfRange("0x51 0x28", mode, colour, 0xFFFFFF)) {
        return false;
    }
    Report r = BuildLightingColour(static_cast<uint8_t>(mode), colour);
    return Send(r, "0x51 0x28");
}

bool DeviceCommands::SendDpiSettings(int profile) {
    if (const std::string problem = DpiSettingsProblem(db_, profile); !problem.empty()) {
        return Fail("0x51 0x40", ("not sent, " + problem).c_str());
    }
    Report r = BuildDpiSettings(db_, profile, hid_.GetConnectionMode());
    return Send(r, "0x51 0x40");
}

bool DeviceCommands::SendReportRate(int profile) {
    if (const std::string problem = ReportRateProblem(db_, profile); !problem.empty()) {
        return Fail("0x51 0x41", ("not sent, " + problem).c_str());
    }
    Report r = BuildReportRate(db_, profile, hid_.GetConnectionMode());
    return Send(r, "0x51 0x41");
}

bool DeviceCommands::SendSensorSettings(int profile) {
    // Receiver modes get up to 10 tries, each followed by a 100 ms pause even when it succeeded;
    // the report is rebuilt from the store on every try. Other modes get one try with no pause.
    int attempts = IsReceiverMode(hid_.GetConnectionMode()) ? 10 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Report r = BuildSensorSettings(db_, profile);
        bool sent = hid_.SendFeatureReport(r.data(), r.size(), false);
        if (attempts > 1) {
            hid_.Clock().SleepMs(100);
        }
        if (sent) {
            return true;
        }
    }
    return Fail("0x51 0x42", "send failed");
}

bool DeviceCommands::SendDebounceTime(int profile) {
    Report r = BuildDebounceTime(db_, profile);
    return Send(r, "0x51 0x43");
}

bool DeviceCommands::SendWakeupMode(int profile) {
    Report r = BuildWakeupMode(db_, profile);
    return Send(r, "0x51 0x47");
}

bool DeviceCommands::SendButtonFunction(int button, const std::array<uint8_t, 10>& function) {
    Report r = BuildButtonFunction(static_cast<uint8_t>(button), function);
    return Send(r, "0x52 0x52");
}

bool DeviceCommands::ResetButtonFunction(int button) {
    // {} gives ten zero bytes.
    return SendButtonFunction(button, {});
}

bool DeviceCommands::RestoreDefaults(uint8_t mask) {
    Report r = BuildRestoreDefaults(mask);
    return Send(r, "0x51 0x0B");
}

bool DeviceCommands::FactoryReset() {
    Report r = BuildFactoryReset();
    // Uses the same trace name as RestoreDefaults, so a trace alone cannot tell the two apart.
    return Send(r, "0x51 0x0B");
}

bool DeviceCommands::CheckWirelessLink() {
    Report r = BuildCheckWirelessLink();
    bool refused = false;
    bool up =
        hid_.SendAndAwaitReply(r.data(), r.size(), 10, 200, [&](const uint8_t* report, int size) {
            auto parsed = ParseDeviceReport(report, size);
            if (parsed && parsed->kind == 0xE3) {
                return 1;
            }
            if (parsed && parsed->kind == 0xE4 && parsed->status >= 2) {
                refused = true;
                return -1;
            }
            return 0;
        });
    if (up) {
        return true;
    }
    // The trace tells a refusal from the mouse apart from silence.
    return Fail("0x51 0x0C", refused ? "mouse not reachable" : "no answer");
}

bool DeviceCommands::ReadButtonFunctions(DeviceButtonFunctions& out) {
    std::array<uint8_t, 16> kinds{};
    if (!ReadParsed(*this, &DeviceCommands::ReadExchange, BuildButtonKindsQuery(), "0x52 0x61",
                    ParseButtonKinds, kinds)) {
        return false;
    }
    // The result is built in a local, so any failure part-way leaves out exactly as it was.
    DeviceButtonFunctions read;
    for (int button = 0; button < 16; ++button) {
        uint8_t kind = kinds[button];
        DeviceButtonEntry& entry = read.entries[button];
        // Kind 0 means nothing is assigned: the entry stays all zeros and nothing is queried for
        // it.
        if (kind == 0) {
            continue;
        }
        entry.button = static_cast<uint8_t>(button);
        entry.kind = kind;
        // Kind 4 is a macro. Its data comes in packets until one clears the more flag; the first
        // request differs from the continuation requests (packet > 0).
        if (kind == 4) {
            std::vector<uint8_t> data;
            bool more = true;
            for (int packet = 0; more; ++packet) {
                // After kMaxMacroPackets packets with more still set, the read fails, so a device
                // that never stops costs at most 1 + 64 requests.
                if (packet == kMaxMacroPackets) {
                    return Fail("0x52 0x65", "too many packets");
                }
                MacroPacket parsed;
                if (!ReadParsed(*this, &DeviceCommands::ReadExchange,
                                BuildButtonMacroQuery(static_cast<uint8_t>(button), packet > 0),
                                "0x52 0x65", ParseButtonMacroPacket, parsed)) {
                    return false;
                }
                data.insert(data.end(), parsed.data.begin(), parsed.data.end());
                more = parsed.more;
            }
            // A macro with no data is not listed in macros.
            if (!data.empty()) {
                read.macros.emplace_back(button, std::move(data));
            }
            continue;
        }
        if (!ReadParsed(*this, &DeviceCommands::ReadExchange,
                        BuildButtonFunctionQuery(static_cast<uint8_t>(button)), "0x52 0x62",
                        ParseButtonFunction, entry.function)) {
            return false;
        }
    }
    out = std::move(read);
    return true;
}

std::wstring DeviceCommands::ReadFirmwareVersion(bool mouseBehindReceiver, int languageId) {
    Report r = BuildFirmwareVersionQuery(mouseBehindReceiver);
    // Without an open device nothing is sent; this and an empty answer both give "0.0".
    if (!hid_.IsOpened() || !SendReadBack(r, "0x51 0x04")) {
        return L"0.0";
    }
    std::string text = ParseFirmwareVersion(r.data(), r.size());
    if (text.empty()) {
        return L"0.0";
    }
    return AnsiToWide(text, languageId);
}

bool DeviceCommands::WriteProfile(int profile, const ButtonEncoder& encode,
                                  const std::function<void(int button)>& sendMacro) {
    // The DPI check runs first and the rate check runs only when DPI is fine, so the trace names
    // the first problem found.
    std::string problem = DpiSettingsProblem(db_, profile);
    if (problem.empty()) {
        problem = ReportRateProblem(db_, profile);
    }
    if (!problem.empty()) {
        return Fail("0x52 0x57", ("not sent, " + problem).c_str());
    }
    Sleeper& clock = hid_.Clock();
    Report r = BuildWriteProfile(db_, profile, encode, [&clock] { clock.SleepMs(10); });
    if (!Send(r, "0x52 0x57")) {
        return false;
    }
    // Each of the 18 buttons costs a 10 ms pause, including skipped ones, so this loop sleeps
    // about 180 ms.
    for (int button = 0; button < 18; ++button) {
        clock.SleepMs(10);
        ButtonAssignment a;
        // Buttons with no stored assignment, or whose assignment fits in the profile report, are
        // skipped.
        if (!db_.GetButtonAssignment(profile, button, a) || !NeedsOwnReport(a)) {
            continue;
        }
        // Macro buttons are handed to sendMacro when one is given; with a null sendMacro they are
        // left out.
        if (a.macro_type == 4) {
            if (sendMacro) {
                sendMacro(button);
            }
            continue;
        }
        std::array<uint8_t, 7> bytes{};
        encode(a, bytes);
        std::array<uint8_t, 10> function{};
        // The seven encoded bytes fill the first seven of ten, and the last three stay zero. A
        // failed SendButtonFunction is traced but does not change the true returned below.
        std::copy(bytes.begin(), bytes.end(), function.begin());
        SendButtonFunction(button, function);
    }
    return true;
}
