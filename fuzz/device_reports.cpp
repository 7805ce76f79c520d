// Every answer and report parser of the device link over one input: whatever the mouse sends,
// each parser reads only the bytes that arrived and keeps its results in their ranges.
#include <cstdint>
#include <cstdlib>

#include "app/device/DeviceReports.h"
#include "fuzz/FuzzStore.h"

using namespace DeviceReports;

namespace {

void Check(bool condition) {
    if (!condition) {
        fuzz::Fail("a parser's result lies outside what the bytes allow");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto info = ParseDeviceInfo(data, size)) {
        Check(info->battery_level >= 0 && info->battery_level <= 255);
    }
    if (auto settings = ParseDeviceSettings(data, size)) {
        for (int mode = 0; mode < 6; ++mode) {
            settings->Level(mode);
            settings->RateCode(mode);
        }
    }
    ParseLightingInfo(data, size);
    Check(ParseFirmwareVersion(data, size).size() <= size);
    Check(ParseMacroName(data, size).size() <= 61);
    if (auto packet = ParseButtonMacroPacket(data, size)) {
        Check(packet->data.size() <= size);
    }
    ParseButtonKinds(data, size);
    ParseButtonFunction(data, size);
    ParseDeviceReport(data, size);
    return 0;
}
