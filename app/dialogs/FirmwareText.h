#pragma once

#include <string>

// The About window's version line: "<label>: v<first hex digit>.<last two hex digits>" of
// the firmware number, "%x" without leading zeros (0x105 gives "v1.05", 0 gives "v0.0"; the middle
// digits are not shown).
std::wstring FirmwareVersionText(const std::wstring& label, unsigned version);
