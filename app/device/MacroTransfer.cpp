/*
 * Turns stored macros into the mouse's byte form and sends them to a button, sends and reads macro
 * names in the language's code page, and turns a macro read back from the mouse into a stored
 * macro, its events and a button assignment. MacroFlash keeps the macro memory position. SendMacro
 * first lets MacroFlash count an earlier pending macro, then pads the form by that position and
 * marks the new macro pending once it is sent. DecodeDeviceMacro advances the position over each
 * macro it reads.
 */
#include "app/device/MacroTransfer.h"

#include <algorithm>
#include <cwchar>

#include "app/buttonfunctions/KeyCodes.h"
#include "app/device/AnsiText.h"
#include "app/device/DeviceCommands.h"
#include "app/device/DeviceReports.h"
#include "app/device/MacroFlash.h"
#include "app/device/Sleeper.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/store/DeviceDataDB.h"

using namespace DeviceReports;

namespace {

// The header is a version byte of 1, the play word, the delay word and the item count; each item
// is a zero byte and three event bytes.
constexpr size_t kHeaderLength = 6;
constexpr size_t kItemLength = 4;
// 6 + 13 * 4 = 58 bytes is the largest form sent in one 0x54 report; longer forms go in 0x55
// packets.
constexpr size_t kMaxSingleReportItems = 13;

// Negative values wrap: Low(-1) is 0xFF, which carries the wheel-down and signed items below.
uint8_t Low(int v) {
    return static_cast<uint8_t>(v & 0xFF);
}

// Item bytes 1 to 3 of one event.
std::array<uint8_t, 3> EncodeEvent(const MacroEvent& e) {
    // For types 4 and 5, the description alone decides between a wheel item and a mouse button
    // item.
    const bool up = e.desc.find(L"Scroll Up") != std::wstring::npos;
    const bool down = e.desc.find(L"Scroll Down") != std::wstring::npos;
    const int v = e.value;
    switch (e.type) {
        case 1:
            // The delay is 16 bits little-endian: 20 ms gives 0x0F 0x14 0x00.
            return {0x0F, Low(v), Low(v >> 8)};
        case 2:
            return {0x81, Low(VirtualKeyToUsage(v)), 0};
        case 3:
            return {0x01, Low(VirtualKeyToUsage(v)), 0};
        case 4:
        case 5:
            // A wheel-up keeps its value and a wheel-down negates it, so value 1 becomes 0xFF.
            // This matches the bytes DecodeDeviceMacro stores for 0x05 items.
            if (up) {
                return {0x05, Low(v), 0};
            }
            if (down) {
                return {0x05, Low(-v), 0};
            }
            // Mouse buttons: 0x88 for down, 0x08 for up.
            return {static_cast<uint8_t>(e.type == 4 ? 0x88 : 0x08), Low(v), 0};
        case 6:
            return {0x05, Low(v), 0};
        case 7:
            return {0x05, Low(-v), 0};
        case 8:
            return {0x09, 0, Low(-v)};
        case 9:
            return {0x09, 0, Low(v)};
        case 10:
            return {0x09, Low(-v), 0};
        case 11:
            return {0x09, Low(v), 0};
        // Unknown types give an all-zero item, which DecodeDeviceMacro skips when it reads the
        // macro back.
        default:
            return {0, 0, 0};
    }
}

// swprintf returns a negative count when the text does not fit, and then the result is empty.
std::wstring Format(const wchar_t* format, const std::wstring& text) {
    wchar_t buffer[300];
    int n = std::swprintf(buffer, std::size(buffer), format, text.c_str());
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

std::wstring FormatNumber(const wchar_t* format, int value) {
    wchar_t buffer[64];
    int n = std::swprintf(buffer, std::size(buffer), format, value);
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

}  // namespace

// Null events are dropped, and the stable sort keeps list order among equal record indices.
std::vector<uint8_t> EncodeMacro(const MacroInfo& macro, const MacroEventList& events) {
    std::vector<const MacroEvent*> ordered;
    for (const auto& e : events) {
        if (e) {
            ordered.push_back(e.get());
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const MacroEvent* a, const MacroEvent* b) {
        return a->record_index < b->record_index;
    });
    // The count is one byte; the pages allow far fewer items than that.
    if (ordered.size() > 255) {
        ordered.resize(255);
    }
    // The low 13 bits hold the play count and the top 3 bits the play type: 5000 times of type 0
    // gives 0x1388, sent as 0x88 0x13.
    const int play = (macro.play_times & 0x1FFF) | ((macro.play_type & 0x7) << 13);
    std::vector<uint8_t> out = {1,
                                Low(play),
                                Low(play >> 8),
                                Low(macro.delay_time),
                                Low(macro.delay_time >> 8),
                                static_cast<uint8_t>(ordered.size())};
    for (const MacroEvent* e : ordered) {
        std::array<uint8_t, 3> item = EncodeEvent(*e);
        out.push_back(0);
        out.insert(out.end(), item.begin(), item.end());
    }
    return out;
}

// Only 2052 and 1033 are handled. A name starting with the other language's default word gets that
// word replaced: "Custom 4" with customWord "Own" becomes "Own 4".
std::wstring LocaliseDeviceMacroName(const std::wstring& name, int languageId,
                                     const std::wstring& customWord) {
    std::wstring_view otherWord;
    if (languageId == 2052) {
        otherWord = L"Custom";
    } else if (languageId == 1033) {
        otherWord = L"\u81EA\u5B9A\u4E49";
    } else {
        return name;
    }
    if (name.compare(0, otherWord.size(), otherWord) != 0) {
        return name;
    }
    return customWord + name.substr(otherWord.size());
}

// By default the language id and text lookup come from the application's language settings;
// SetLanguage replaces both.
MacroTransfer::MacroTransfer(DeviceCommands& commands, DeviceDataDB& db, MacroFlash& flash,
                             Sleeper& clock)
    : commands_(commands),
      db_(db),
      flash_(flash),
      clock_(clock),
      languageId_([] { return CurrentLanguageId(); }),
      text_([](int id) { return GetLangText(L"LAN", id); }) {}

void MacroTransfer::SetLanguage(std::function<int()> languageId, TextLookup text) {
    languageId_ = std::move(languageId);
    text_ = std::move(text);
}

std::wstring MacroTransfer::Localise(const std::wstring& name) const {
    return LocaliseDeviceMacroName(name, languageId_(), text_(351));
}

void MacroTransfer::CountPendingIfDue() {
    flash_.CountPendingIfDue(clock_.NowMs());
}

bool MacroTransfer::SendMacro(int button, int macroId) {
    // This must come before Position() is read, so that a macro counted now moves the position
    // used by the padding check.
    flash_.CountPendingBefore(button, clock_.NowMs());
    MacroInfo macro;
    if (!db_.GetMacro(macroId, macro)) {
        return false;
    }
    MacroEventList events;
    db_.ListMacroEvents(macroId, events);
    std::vector<uint8_t> form = EncodeMacro(macro, events);

    // A macro must not end two bytes short of a 256-byte page of the mouse's memory.
    const uint32_t position = static_cast<uint32_t>(flash_.Position());
    // The 4 is the gap MacroFlash adds after each macro. At position 200, an 11-item form of 50
    // bytes gives 254, so a zero item is added (54 bytes, 12 items). Position 456 gives the same
    // result on the next page. The count must stay below 255 to fit its byte.
    if (((position + form.size() + 4) & 0xFF) == 254 && form[5] < 255) {
        form.insert(form.end(), kItemLength, 0);
        form[5] = static_cast<uint8_t>(form[5] + 1);
    }
    const size_t items = form[5];
    const uint8_t index = static_cast<uint8_t>(button);

    // r[4] holds the form length and the form starts at byte 5.
    if (items <= kMaxSingleReportItems) {
        Report r = Empty(0x52, 0x54, kBulkLength);
        r[2] = index;
        r[4] = static_cast<uint8_t>(form.size());
        std::copy(form.begin(), form.end(), r.begin() + 5);
        if (!commands_.Send(r, "0x52 0x54")) {
            return false;
        }
    } else {
        // Each packet gives more-follows in r[3], the offset in little-endian order in r[4..5],
        // and its length in r[6]. A 14-item form of 62 bytes goes as 58 bytes, then 4.
        for (size_t offset = 0; offset < form.size(); offset += kMacroPacketData) {
            const size_t n = std::min(kMacroPacketData, form.size() - offset);
            Report r = Empty(0x52, 0x55, kBulkLength);
            r[2] = index;
            r[3] = offset + n < form.size() ? 1 : 0;
            r[4] = Low(static_cast<int>(offset));
            r[5] = Low(static_cast<int>(offset >> 8));
            r[6] = static_cast<uint8_t>(n);
            std::copy(form.begin() + offset, form.begin() + offset + n, r.begin() + 7);
            // Returning here leaves nothing pending and the position unchanged, even when earlier
            // packets have already reached the mouse.
            if (!commands_.Send(r, "0x52 0x55")) {
                return false;
            }
        }
    }
    // The pending length includes any zero item added for padding.
    if (items > 0) {
        flash_.SetPending(button, static_cast<int>(form.size()), clock_.NowMs());
    }
    return true;
}

bool MacroTransfer::SendMacroName(int button, int macroId) {
    MacroInfo macro;
    if (!db_.GetMacro(macroId, macro)) {
        return false;
    }
    std::wstring name = Localise(macro.name);
    // The name is converted in the language's code page.
    std::string bytes = WideToAnsi(name, languageId_());
    // Longer names are cut at what the report holds, between characters: a double-byte code
    // page's character is never halved.
    while (bytes.size() > kMacroNameMax && !name.empty()) {
        name.pop_back();
        bytes = WideToAnsi(name, languageId_());
    }
    // r[3] holds the byte count and the name bytes start at byte 4.
    Report r = Empty(0x52, 0x53, kBulkLength);
    r[2] = static_cast<uint8_t>(button);
    r[3] = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), r.begin() + 4);
    return commands_.Send(r, "0x52 0x53");
}

std::wstring MacroTransfer::ReadMacroName(int button) {
    Report r = BuildMacroNameQuery(static_cast<uint8_t>(button));
    // A failed exchange gives an empty name, with no localising.
    if (!commands_.ReadExchange(r, "0x52 0x63")) {
        return {};
    }
    std::string bytes = ParseMacroName(r.data(), r.size());
    return Localise(AnsiToWide(bytes, languageId_()));
}

int MacroTransfer::DecodeDeviceMacro(int profile, int button, const uint8_t* bytes, size_t length) {
    // Returns before the mouse is asked for the name, so nothing is stored or sent.
    if (bytes == nullptr || length < kHeaderLength) {
        return 0;
    }
    // The clock is cut to 32 bits and used as the base time stamp for the events.
    const int32_t start = static_cast<int32_t>(clock_.NowMs());
    const std::wstring name = ReadMacroName(button);
    const int declaredItems = bytes[5];
    // Only whole items that arrived are read, whatever the count byte claims.
    const size_t items = std::min<size_t>(static_cast<size_t>(declaredItems),
                                          (length - kHeaderLength) / kItemLength);

    int macroId = 0;
    // A stored macro whose localised name matches is reused as it is: no new macro or events are
    // added, but the assignment is saved and the position advanced.
    if (!name.empty()) {
        MacroList macros;
        db_.ListMacros(macros);
        for (const auto& m : macros) {
            if (m && Localise(m->name) == name) {
                macroId = m->macro_id;
                break;
            }
        }
    }
    if (macroId == 0) {
        MacroInfo info;
        info.name = name;
        // Only 12 bits of the count come back: 0x1388 (5000) gives play_times 904 and play_type 0.
        const int v = bytes[1] + 256 * bytes[2];
        info.play_type = v / 8192;
        info.play_times = v % 4096;
        if (bytes[3] != 0 || bytes[4] != 0) {
            info.delay_type = 2;
            info.delay_time = bytes[3] + 256 * bytes[4];
        } else {
            info.delay_type = 1;
            info.delay_time = 0;
        }
        std::vector<MacroEvent> events;
        int32_t lastKeyDown = start;
        int32_t lastButtonDown = start;
        int nonEmpty = 0;
        // Each non-empty item is stamped with start plus its index among the non-empty items. An
        // up event takes the stamp of the last matching down event, so a key's down and up share
        // one time.
        for (size_t i = 0; i < items; ++i) {
            const uint8_t* item = bytes + kHeaderLength + kItemLength * i;
            // Empty items are skipped without using up a stamp.
            if (item[0] == 0 && item[1] == 0 && item[2] == 0 && item[3] == 0) {
                continue;
            }
            MacroEvent e;
            e.record_index = static_cast<int32_t>(events.size());
            int32_t stamp = start + nonEmpty;
            ++nonEmpty;
            const uint8_t code = item[1];
            const uint8_t b2 = item[2];
            if (code == 0x0F) {
                e.type = 1;
                e.value = b2 + 256 * item[3];
                e.desc = FormatNumber(L" -   %d ms", e.value);
            } else if (code == 0x01) {
                e.type = 3;
                e.value = UsageToVirtualKey(b2);
                e.desc = Format(L"\u2191  %ls", KeyName(b2));
                stamp = lastKeyDown;
            } else if (code == 0x81) {
                e.type = 2;
                e.value = UsageToVirtualKey(b2);
                e.desc = Format(L"\u2193  %ls", KeyName(b2));
                lastKeyDown = stamp;
            } else if (code == 0x08) {
                e.type = 5;
                e.value = b2;
                e.desc = Format(L"\u2191  %ls", MouseButtonName(b2));
                stamp = lastButtonDown;
            } else if (code == 0x88) {
                e.type = 4;
                e.value = b2;
                e.desc = Format(L"\u2193  %ls", MouseButtonName(b2));
                lastButtonDown = stamp;
            } else if (code == 0x05 && (b2 == 1 || b2 == 2)) {
                e.type = b2 == 1 ? 4 : 5;
                e.value = b2;
                e.desc = text_(112);
                lastButtonDown = stamp;
            } else if (code == 0x05 && (b2 == 255 || b2 == 254)) {
                e.type = b2 == 255 ? 4 : 5;
                e.value = b2 == 255 ? 1 : 2;
                e.desc = text_(113);
                stamp = lastButtonDown;
            }
            e.delay_time = stamp;
            events.push_back(std::move(e));
        }
        // If adding the macro fails, no events, assignment or position change follow.
        macroId = db_.AddMacroWithSettings(info);
        if (macroId <= 0) {
            return 0;
        }
        for (MacroEvent& e : events) {
            e.macro_id = macroId;
        }
        db_.AddMacroEvents(events);
    }

    ButtonAssignment a;
    a.profile = profile;
    a.key_code = button;
    // macro_type 4 ties the button to macroId; the description is the name as read, which may be
    // empty.
    a.macro_type = 4;
    a.macro_value = macroId;
    a.macro_desc = name;
    db_.SaveButtonAssignment(a);

    // The declared count is used, not the items that arrived: 7 items advance over 6 + 28 = 34
    // bytes.
    flash_.AdvanceOver(static_cast<int>(kHeaderLength + kItemLength * declaredItems));
    return macroId;
}
