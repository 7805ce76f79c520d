#pragma once

#include <string_view>
#include <vector>

#include "app/operations/PageResult.h"
#include "app/store/Records.h"

class DeviceDataDB;

// The macro page's changes to one macro: a copy, its steps, its play and delay modes. They
// only store: a macro reaches the mouse when a button bound to it is sent.

// A copy of the macro with its settings and steps, named `name` (control characters dropped,
// shortened to kMaxNameLength), or FreeMacroName's numbered form of it when taken. All or
// nothing. result.value is the copy's id.
PageResult CopyMacroRecord(DeviceDataDB& db, int macroId, std::wstring_view name);

// The macro's steps replaced by `items` in their order (record_index and macro_id are set
// here). Refused: more than kMaxMacroItems, an unknown type, a key or button value out of
// range, a delay outside 0-65535. All or nothing.
PageResult SetMacroItems(DeviceDataDB& db, int macroId, std::vector<MacroEvent> items);

// Play mode 0 (repeat playTimes, 1-255), 1 or 2 (playTimes stored as 1); delay mode 0, 1 or
// 2 (delayMs 1-10000, stored as 0 for the others). Refused outside those ranges.
PageResult SetMacroModes(DeviceDataDB& db, int macroId, int playType, int playTimes, int delayType,
                         int delayMs);
