/*
 * Builds macro steps from live key and mouse-button input, on top of the steps a macro already
 * has. The free functions format the arrow and delay texts that rows show, and turn an arrow row
 * into spoken words. MacroRecorder::Add translates each input, drops repeats and orphan releases,
 * puts a recorded delay step before it when the mode asks, and tracks what is held. ReleaseAll
 * closes whatever is still held, and both Finish and reaching the limit call it.
 */
#include "app/mainwnd/pages/MacroRecorder.h"

#include <algorithm>

#include "app/buttonfunctions/KeyCodes.h"
#include "app/lang/TextFormat.h"
#include "app/operations/MacroRecords.h"

std::wstring MacroDownText(const std::wstring& name) {
    return L"\u2193  " + name;
}

std::wstring MacroUpText(const std::wstring& name) {
    return L"\u2191  " + name;
}

std::wstring MacroStepName(const std::wstring& rowText, const std::wstring& downPattern,
                           const std::wstring& upPattern) {
    // The prefixes are the arrow texts with an empty name, so the row "↓  A" with a down pattern
    // "%s down" gives FormatText of that pattern with "A".
    for (const auto& [prefix, pattern] :
         {std::pair{MacroDownText(L""), &downPattern}, std::pair{MacroUpText(L""), &upPattern}}) {
        if (rowText.starts_with(prefix)) {
            return FormatText(*pattern, {rowText.substr(prefix.size())});
        }
    }
    return rowText;
}

std::wstring MacroDelayText(int ms) {
    return L" -   " + std::to_wstring(ms) + L" ms";
}

MacroRecorder::MacroRecorder(std::vector<MacroEvent> items, MacroDelayMode mode, int32_t firstStamp)
    : items_(std::move(items)), mode_(mode), nextStamp_(firstStamp) {
    // Items passed in at or above the limit leave the recorder full from the start, so every Add
    // returns kFull.
    full_ = items_.size() >= static_cast<size_t>(kMaxMacroItems);
}

MacroRecorder::Outcome MacroRecorder::Add(const RecordedInput& input, int64_t timeMs) {
    if (full_) {
        return Outcome::kFull;
    }
    int code = input.code;
    std::wstring name;
    if (input.key) {
        // Keys are matched and stored by the code CaptureKey returns, not the window's; in the
        // tests Shift arrives as 16 and is stored as 160.
        const CapturedKey captured = CaptureKey(code);
        code = captured.virtualKey;
        name = captured.name;
    } else {
        name = MouseButtonName(code);
    }
    if (code <= 0 || name.empty()) {
        return Outcome::kIgnored;
    }
    auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
        return h.input.key == input.key && h.input.code == code;
    });
    // A repeat of a held key, or a release whose press came before recording.
    if (input.down == (held != held_.end())) {
        return Outcome::kIgnored;
    }
    // A gap of zero or less adds no delay step, and a larger gap is capped, so 38400 ms becomes
    // one 31000 ms step. The first input never gets one, since started_ is still false.
    const bool delay = mode_ == MacroDelayMode::kRecorded && started_ &&
                       std::clamp<int64_t>(timeMs - lastTime_, 0, kMaxRecordedDelayMs) > 0;
    // Room for this input, its delay and the releases still owed (a press owes its own).
    const size_t owed = held_.size() + (input.down ? 1 : -1);
    // With 196 items and nothing held, a press needs 196 + 1 + 1 = 198 places and fits.
    const size_t need = items_.size() + (delay ? 1 : 0) + 1 + owed;
    if (need > static_cast<size_t>(kMaxMacroItems)) {
        ReleaseAll();
        full_ = true;
        return Outcome::kFull;
    }
    if (delay) {
        const int ms =
            static_cast<int>(std::clamp<int64_t>(timeMs - lastTime_, 0, kMaxRecordedDelayMs));
        Append(MacroItem::kDelay, ms, MacroDelayText(ms), nextStamp_++);
    }
    started_ = true;
    lastTime_ = timeMs;
    if (input.down) {
        const int32_t stamp = nextStamp_++;
        Append(input.key ? MacroItem::kKeyDown : MacroItem::kButtonDown, code, MacroDownText(name),
               stamp);
        held_.push_back({{input.key, true, code}, name, stamp});
    } else {
        // The release takes its press's stamp, which pairs them.
        Append(input.key ? MacroItem::kKeyUp : MacroItem::kButtonUp, code, MacroUpText(name),
               held->stamp);
        held_.erase(held);
    }
    // Checked again after the append: 199 items with one key held makes 200, so that key is
    // released as step 200 and recording ends.
    if (items_.size() + held_.size() >= static_cast<size_t>(kMaxMacroItems)) {
        ReleaseAll();
        full_ = true;
        return Outcome::kFull;
    }
    return Outcome::kAdded;
}

void MacroRecorder::Finish() {
    ReleaseAll();
}

void MacroRecorder::Append(int type, int value, const std::wstring& text, int32_t stamp) {
    MacroEvent item;
    item.type = type;
    item.value = value;
    item.desc = text;
    // The delay_time field carries the stamp that pairs a press with its release, not a delay.
    item.delay_time = stamp;
    item.record_index = static_cast<int32_t>(items_.size());
    items_.push_back(std::move(item));
}

void MacroRecorder::ReleaseAll() {
    // Latest press first, as fingers leave the keys.
    while (!held_.empty()) {
        const Held& h = held_.back();
        Append(h.input.key ? MacroItem::kKeyUp : MacroItem::kButtonUp, h.input.code,
               MacroUpText(h.name), h.stamp);
        held_.pop_back();
    }
}
