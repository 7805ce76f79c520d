/*
 * Converts button assignments to and from the seven function bytes the mouse uses, and chooses
 * their display text. EncodeButtonFunction puts the kind in byte 0 and looks values up in the
 * constant tables; DecodeButtonFunction runs those tables in reverse and fills the five macro
 * fields of an assignment. Keys and fire keys are packed by arithmetic instead of by table.
 * DescribeButtonFunction builds on ButtonFunctionTextId, and DefaultButtonFunction covers buttons
 * with no record. Only constant tables are shared, so no call order is needed.
 */
#include "app/buttonfunctions/ButtonFunctions.h"

#include <algorithm>

#include "app/buttonfunctions/KeyCodes.h"

namespace {

// Linear search that returns the first entry with this value, or nullptr when none matches.
template <typename Table>
const typename Table::value_type* FindByValue(const Table& table, int32_t value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

template <typename Table>
const typename Table::value_type* FindByDeviceByte(const Table& table, uint8_t deviceByte) {
    for (const auto& entry : table) {
        if (entry.deviceByte == deviceByte) {
            return &entry;
        }
    }
    return nullptr;
}

// Gives an empty string for an unset lookup or for id 0, so callers may pass no lookup at all.
std::wstring Lookup(const LangTextLookup& text, int id) {
    return text && id != 0 ? text(id) : std::wstring();
}

// A 16-bit value goes little-endian into two bytes: 4000 (0x0FA0) gives 0xA0 and then 0x0F.
uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}
uint8_t HighByte(int32_t value) {
    return static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool IsModifierUsage(int32_t usage) {
    return usage >= kFirstModifierUsage && usage <= kLastModifierUsage;
}

// A key usage for function bytes 2 and 3: modifier keys travel as bits of byte 1 instead, and
// anything that is not a byte-sized usage is no key.
uint8_t KeyByte(int32_t usage, uint8_t& modifiers) {
    // A modifier usage becomes a bit of modifiers and leaves the key byte empty; a usage such as
    // 300 or -4 also gives 0 rather than being truncated.
    if (IsModifierUsage(usage)) {
        modifiers |= static_cast<uint8_t>(ModifierUsageToBit(usage));
        return 0;
    }
    return usage >= 0 && usage <= 0xFF ? static_cast<uint8_t>(usage) : 0;
}

void EncodeKey(const ButtonAssignment& assignment, ButtonFunctionBytes& bytes) {
    // Modifiers start from macro_value2 and collect any modifier stored as a key, so {2, 225}
    // sends bit 0x02 in byte 1 and nothing in byte 2.
    uint8_t modifiers = LowByte(assignment.macro_value2);
    const uint8_t key = KeyByte(assignment.macro_value, modifiers);
    const uint8_t secondKey = KeyByte(assignment.macro_value3, modifiers);
    bytes[1] = modifiers;
    bytes[2] = key;
    bytes[3] = secondKey;
}

void EncodeFireKey(const ButtonAssignment& assignment, ButtonFunctionBytes& bytes) {
    // Clamping at 0 keeps the source non-negative. 1026 splits into source 1 and code 2; 2113
    // splits into source 2 and virtual key 65, which is sent as a key usage. Only the low byte of
    // the code is kept.
    const int32_t value = std::max(assignment.macro_value, 0);
    const int32_t source = value / kFireSourceFactor;
    const int32_t code = value & 0xFF;
    // An interval of 5 sends 10 and 300 sends 255; a count of 0 sends 1 and 5000 sends 4000. The
    // interval goes in bytes 3-4 and the count in bytes 5-6.
    const int32_t interval =
        std::clamp(assignment.macro_value2, kFireMinInterval, kFireMaxInterval);
    const int32_t count = std::clamp(assignment.macro_value3, kFireMinCount, kFireMaxCount);
    bytes[1] = LowByte(source);
    bytes[2] = source == kFireSourceMouse ? LowByte(code) : LowByte(VirtualKeyToUsage(code));
    bytes[3] = LowByte(interval);
    bytes[4] = HighByte(interval);
    bytes[5] = LowByte(count);
    bytes[6] = HighByte(count);
}

// Index of the one non-zero byte of a table M pattern.
size_t MousePatternIndex(const MouseCodeEntry& entry) {
    // Gives the one byte position that decoding compares: 0 for the button entries, 1 for the
    // vertical wheel and 2 for the horizontal wheel.
    for (size_t i = 0; i < entry.bytes.size(); ++i) {
        if (entry.bytes[i] != 0) {
            return i;
        }
    }
    return 0;
}

}  // namespace

ButtonFunctionBytes EncodeButtonFunction(const ButtonAssignment& assignment) {
    // Zero-initialised, so a value missing from its table sends the kind byte alone and an unknown
    // kind sends seven zeros.
    ButtonFunctionBytes bytes{};
    const int32_t value = assignment.macro_value;
    switch (assignment.macro_type) {
        case kMouseFunction:
            bytes[0] = kMouseFunction;
            if (const MouseCodeEntry* entry = FindByValue(kMouseCodes, value)) {
                std::copy(entry->bytes.begin(), entry->bytes.end(), bytes.begin() + 1);
            }
            break;
        case kKeyFunction:
            bytes[0] = kKeyFunction;
            EncodeKey(assignment, bytes);
            break;
        case kMediaFunction:
            bytes[0] = kMediaFunction;
            if (const MediaCodeEntry* entry = FindByValue(kMediaCodes, value)) {
                // 0x0183 is sent as 0x83, then 0x01.
                bytes[1] = LowByte(entry->consumerUsage);
                bytes[2] = HighByte(entry->consumerUsage);
            }
            break;
        case kMacroFunction:
            // Only the kind is sent; FitsInProfileEntry keeps this kind out of the profile report.
            bytes[0] = kMacroFunction;
            break;
        case kThreeGroupFunction:
            bytes[0] = kThreeGroupFunction;
            if (const GroupCodeEntry* entry = FindByValue(kThreeGroupCodes, value)) {
                bytes[1] = entry->deviceByte;
            }
            break;
        case kFiveGroupFunction:
            bytes[0] = kFiveGroupFunction;
            if (const GroupCodeEntry* entry = FindByValue(kFiveGroupCodes, value)) {
                bytes[1] = entry->deviceByte;
            }
            break;
        case kFireKeyFunction:
            bytes[0] = kFireKeyFunction;
            EncodeFireKey(assignment, bytes);
            break;
        case kSystemFunction:
            bytes[0] = kSystemFunction;
            // All six bytes are copied; only Alt + Tab sets the last one.
            if (const SystemCodeEntry* entry = FindByValue(kSystemCodes, value)) {
                std::copy(entry->bytes.begin(), entry->bytes.end(), bytes.begin() + 1);
            }
            break;
        case kButton85Function:
            bytes[0] = kButton85Function;
            break;
        default:
            break;
    }
    return bytes;
}

// Macros and fire keys never fit: a fire key's count is at least 1, so byte 5 is always set. Among
// system functions only Alt + Tab uses byte 6. Unknown kinds return true.
bool FitsInProfileEntry(const ButtonAssignment& assignment) {
    switch (assignment.macro_type) {
        case kMacroFunction:
        case kFireKeyFunction:
            return false;
        case kSystemFunction:
            return assignment.macro_value != kAltTabSystemCode;
        default:
            return true;
    }
}

bool DecodeButtonFunction(std::span<const uint8_t> input, const LangTextLookup& text,
                          ButtonAssignment& function) {
    // The fixed buffer lets every branch read b[1]..b[6]: missing bytes read as 0 and bytes past
    // the seventh are ignored.
    ButtonFunctionBytes b{};
    std::copy_n(input.begin(), std::min(input.size(), b.size()), b.begin());

    // Cleared before the empty check, so every false return leaves zeroed fields and no text; the
    // other fields of function are kept.
    function.macro_type = 0;
    function.macro_value = 0;
    function.macro_value2 = 0;
    function.macro_value3 = 0;
    function.macro_desc.clear();
    const auto found = [&function](int32_t kind, int32_t value, int32_t value2, int32_t value3,
                                   std::wstring desc) {
        function.macro_type = kind;
        function.macro_value = value;
        function.macro_value2 = value2;
        function.macro_value3 = value3;
        function.macro_desc = std::move(desc);
        return true;
    };
    if (input.empty()) {
        return false;
    }

    switch (b[0]) {
        case kMouseFunction:
            // Each pattern compares only its one non-zero byte, in table order. {1, 0x01, 0x02,
            // 0xFE} is the left button, {1, 0, 0x02, 0xFE} is wheel +2, and combined bits like
            // 0x03 match nothing.
            for (const MouseCodeEntry& entry : kMouseCodes) {
                const size_t i = MousePatternIndex(entry);
                if (b[1 + i] == entry.bytes[i]) {
                    return found(kMouseFunction, entry.value, 0, 0, Lookup(text, entry.textId));
                }
            }
            return false;
        case kKeyFunction: {
            // KeyByte moves a modifier usage found in byte 2 or 3 into the modifier bits, as
            // EncodeKey does, so a decoded key encodes back to the same bytes. The text is built
            // from the modifiers and the first key only.
            uint8_t modifiers = b[1];
            const uint8_t key = KeyByte(b[2], modifiers);
            const uint8_t secondKey = KeyByte(b[3], modifiers);
            if (modifiers == 0 && key == 0 && secondKey == 0) {
                return false;
            }
            return found(kKeyFunction, key, modifiers, secondKey,
                         KeyCombinationText(modifiers, KeyName(key)));
        }
        case kMediaFunction: {
            const uint16_t usage = static_cast<uint16_t>(b[1] | (b[2] << 8));
            for (const MediaCodeEntry& entry : kMediaCodes) {
                if (entry.consumerUsage == usage) {
                    return found(kMediaFunction, entry.value, 0, 0, Lookup(text, entry.textId));
                }
            }
            return false;
        }
        case kMacroFunction:
            return found(kMacroFunction, 0, 0, 0, {});
        case kThreeGroupFunction:
            if (const GroupCodeEntry* entry = FindByDeviceByte(kThreeGroupCodes, b[1])) {
                return found(kThreeGroupFunction, entry->value, 0, 0, Lookup(text, entry->textId));
            }
            return false;
        case kFiveGroupFunction:
            if (const GroupCodeEntry* entry = FindByDeviceByte(kFiveGroupCodes, b[1])) {
                return found(kFiveGroupFunction, entry->value, 0, 0, Lookup(text, entry->textId));
            }
            return false;
        case kFireKeyFunction: {
            int32_t value = 0;
            // Rebuilds source * 1024 + code, so bytes 1 and 2 of {1, 2} give 1026. A key usage
            // with no virtual key, a zero mouse bit or any other source is rejected.
            if (b[1] == kFireSourceMouse && b[2] != 0) {
                value = kFireSourceFactor + b[2];
            } else if (b[1] == kFireSourceKey && UsageToVirtualKey(b[2]) != 0) {
                value = kFireSourceFactor * kFireSourceKey + UsageToVirtualKey(b[2]);
            } else {
                return false;
            }
            // Missing bytes clamp to 10 and 1; 0x012C (300) clamps to 255 and 0x1388 (5000) to
            // 4000, the same limits the encoder uses.
            const int32_t interval =
                std::clamp(b[3] | (b[4] << 8), kFireMinInterval, kFireMaxInterval);
            const int32_t count = std::clamp(b[5] | (b[6] << 8), kFireMinCount, kFireMaxCount);
            return found(kFireKeyFunction, value, interval, count, Lookup(text, kFireKeyTextId));
        }
        case kSystemFunction:
            for (const SystemCodeEntry& entry : kSystemCodes) {
                // A match needs the usage page plus the byte at matchIndex, and the first match
                // wins. {8, 0x07, 0x01, 0x3E} is F5 by byte 3, although byte 2 equals the 0x01 of
                // the Ctrl entries.
                if (b[1] == entry.bytes[0] &&
                    b[1 + entry.matchIndex] == entry.bytes[entry.matchIndex]) {
                    return found(kSystemFunction, entry.value, 0, 0, Lookup(text, entry.textId));
                }
            }
            return false;
        case kButton85Function:
            return found(kButton85Function, 1, 0, 0, Lookup(text, kButton85TextId));
        default:
            return false;
    }
}

// Kinds 2 and 4, and values outside a table, give 0; kinds 7 and 9 ignore the value.
int ButtonFunctionTextId(int32_t kind, int32_t value) {
    switch (kind) {
        case kMouseFunction:
            if (const MouseCodeEntry* entry = FindByValue(kMouseCodes, value)) {
                return entry->textId;
            }
            return 0;
        case kMediaFunction:
            if (const MediaCodeEntry* entry = FindByValue(kMediaCodes, value)) {
                return entry->textId;
            }
            return 0;
        case kThreeGroupFunction:
            if (const GroupCodeEntry* entry = FindByValue(kThreeGroupCodes, value)) {
                return entry->textId;
            }
            return 0;
        case kFiveGroupFunction:
            if (const GroupCodeEntry* entry = FindByValue(kFiveGroupCodes, value)) {
                return entry->textId;
            }
            return 0;
        case kSystemFunction:
            if (const SystemCodeEntry* entry = FindByValue(kSystemCodes, value)) {
                return entry->textId;
            }
            return 0;
        case kFireKeyFunction:
            return kFireKeyTextId;
        case kButton85Function:
            return kButton85TextId;
        default:
            return 0;
    }
}

std::wstring DescribeButtonFunction(const ButtonAssignment& assignment, const LangTextLookup& text,
                                    const MacroNameLocaliser& localiseMacroName) {
    switch (assignment.macro_type) {
        // Shows the text stored at decode time, which is built from key names rather than taken
        // from a language text.
        case kKeyFunction:
            return assignment.macro_desc;
        case kThreeGroupFunction: {
            // The text stored with it, in the language it was chosen in; a record that came
            // without one shows the current language's.
            if (!assignment.macro_desc.empty()) {
                return assignment.macro_desc;
            }
            const int id = ButtonFunctionTextId(assignment.macro_type, assignment.macro_value);
            return id != 0 ? Lookup(text, id) : std::wstring();
        }
        case kMacroFunction:
            return localiseMacroName ? localiseMacroName(assignment.macro_desc)
                                     : assignment.macro_desc;
        // A value outside its table, or an unknown kind, falls back to the stored text; a known id
        // with no lookup gives an empty string.
        default: {
            const int id = ButtonFunctionTextId(assignment.macro_type, assignment.macro_value);
            return id != 0 ? Lookup(text, id) : assignment.macro_desc;
        }
    }
}

ButtonFunction DefaultButtonFunction(int buttonIndex) {
    // Unlisted indices, negative ones included, get mouse function 1.
    for (const DefaultFunctionEntry& entry : kDefaultFunctions) {
        if (entry.buttonIndex == buttonIndex) {
            return {entry.kind, entry.value};
        }
    }
    return {kOtherButtonsDefault.kind, kOtherButtonsDefault.value};
}
