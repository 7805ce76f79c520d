#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/store/Records.h"

// The texts of a macro's steps as the page shows them.
std::wstring MacroDownText(const std::wstring& name);
std::wstring MacroUpText(const std::wstring& name);
std::wstring MacroDelayText(int ms);
// A step's row as assistive technology reads it: the arrow of a press or a release as the
// words of the patterns ("%s down", "%s up"); other rows as shown.
std::wstring MacroStepName(const std::wstring& rowText, const std::wstring& downPattern,
                           const std::wstring& upPattern);

// Item types of a macro's steps.
namespace MacroItem {
constexpr int kDelay = 1;
constexpr int kKeyDown = 2;
constexpr int kKeyUp = 3;
constexpr int kButtonDown = 4;
constexpr int kButtonUp = 5;
}  // namespace MacroItem

// Delay modes (the radios 156, 157, 158).
enum class MacroDelayMode { kNone = 0, kRecorded = 1, kFixed = 2 };

// A key or mouse-button press or release as the window saw it.
struct RecordedInput {
    bool key = true;   // else a mouse button
    bool down = true;  // else a release
    int code = 0;      // Windows virtual-key code, or the mouse-button bit (1, 2, 4, 8, 16)
};

// Turns presses and releases with their times into a macro's steps, after the steps the macro
// already has. A press and its release share one time stamp; the stamps count up from the one
// given. Only with recorded delays does a delay step (the time since the previous input, at
// most 31000 ms) go before every input after the first; the fixed delay is the macro's own
// setting. A held key's repeats are dropped, and so is a release without its press.
// The list never passes 200 steps: the releases of what is still held are counted in, and
// when the next input would not fit, recording ends with those releases appended, so no key
// stays pressed on the mouse.
class MacroRecorder {
public:
    MacroRecorder(std::vector<MacroEvent> items, MacroDelayMode mode, int32_t firstStamp);

    enum class Outcome { kAdded, kIgnored, kFull };
    // timeMs: any steady clock in milliseconds. kFull: recording has ended there, the input
    // taken if it fitted, the releases still owed appended.
    Outcome Add(const RecordedInput& input, int64_t timeMs);
    // Ends recording: the releases of what is still held are appended.
    void Finish();

    bool Full() const { return full_; }
    const std::vector<MacroEvent>& Items() const { return items_; }

private:
    struct Held {
        RecordedInput input;
        std::wstring name;
        int32_t stamp;
    };
    void Append(int type, int value, const std::wstring& text, int32_t stamp);
    void ReleaseAll();

    std::vector<MacroEvent> items_;
    MacroDelayMode mode_;
    int32_t nextStamp_;
    bool started_ = false;
    int64_t lastTime_ = 0;
    bool full_ = false;
    std::vector<Held> held_;
};
