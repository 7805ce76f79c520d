/*
 * Converts the performance page's pointer values to ranges, defaults and desktop units, and keeps
 * them as numbers in settings.ini through ReadSettingsNumber and WriteSettingsNumber. Each
 * PointerKey maps to an INI key name and a default. Get falls back to the default when the stored
 * value is missing or out of range, and Set clamps before writing.
 */
#include "app/settings/PointerSettings.h"

#include <algorithm>
#include <cmath>

#include "app/settings/Settings.h"

namespace {

// Step 0 is 900 ms and each step is 70 ms shorter, so step 10 is 200 ms.
constexpr int kSlowestDoubleClick = 900, kDoubleClickStepMs = 70;
constexpr int kDefaultSpeed = 10;

const wchar_t* IniKey(PointerKey key) {
    switch (key) {
        case PointerKey::kSpeed:
            return L"MouseSpeed";
        case PointerKey::kEnhancedPrecision:
            return L"EnhancePointerPrecision";
        case PointerKey::kWheelLines:
            return L"WheelScrollLines";
        case PointerKey::kDoubleClickTime:
            // Double-click time, like any value outside the enumerators, uses the key after the
            // switch.
            break;
    }
    return L"DoubleClickTime";
}

}  // namespace

int PointerDefault(PointerKey key) {
    switch (key) {
        case PointerKey::kSpeed:
            return kDefaultSpeed;
        case PointerKey::kEnhancedPrecision:
            return 1;
        case PointerKey::kWheelLines:
            return 3;
        case PointerKey::kDoubleClickTime:
            // Double-click time defaults to 500 ms, which falls between two slider steps.
            break;
    }
    return 500;
}

int PointerValueInRange(PointerKey key, int value) {
    switch (key) {
        case PointerKey::kSpeed:
            return std::clamp(value, kMinPointerSpeed, kMaxPointerSpeed);
        case PointerKey::kEnhancedPrecision:
            return value != 0 ? 1 : 0;
        case PointerKey::kWheelLines:
            // -1 (one screen) passes unclamped; 0 becomes 1 and 25 becomes 20.
            return value == kWheelOneScreen ? value
                                            : std::clamp(value, kMinWheelLines, kMaxWheelLines);
        case PointerKey::kDoubleClickTime:
            break;
    }
    // What a desktop takes for a double click; beyond that a click pair is no double click.
    return std::clamp(value, 100, 5000);
}

int DoubleClickStepTime(int step) {
    // Steps outside 0-10 are clamped: -3 gives 900 ms and 15 gives 200 ms.
    return kSlowestDoubleClick - kDoubleClickStepMs * std::clamp(step, 0, kDoubleClickSteps - 1);
}

int DoubleClickStep(int milliseconds) {
    // Exact times only: 830 ms is step 1, while 800 ms lies between steps and gives step 0.
    for (int step = 0; step < kDoubleClickSteps; ++step) {
        if (DoubleClickStepTime(step) == milliseconds) {
            return step;
        }
    }
    return 0;
}

double PointerSpeedToDesktop(int speed) {
    const int s = std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed);
    // below is 9 and above is 10, so page 1 gives -1, 10 gives 0, 20 gives 1 and 5 gives -5/9.
    const double below = kDefaultSpeed - kMinPointerSpeed, above = kMaxPointerSpeed - kDefaultSpeed;
    return s <= kDefaultSpeed ? (s - kDefaultSpeed) / below : (s - kDefaultSpeed) / above;
}

int PointerSpeedFromDesktop(double speed) {
    // NaN or infinity gives the default speed of 10.
    if (!std::isfinite(speed)) {
        return kDefaultSpeed;
    }
    const double d = std::clamp(speed, -1.0, 1.0);
    const double below = kDefaultSpeed - kMinPointerSpeed, above = kMaxPointerSpeed - kDefaultSpeed;
    // The inverse of PointerSpeedToDesktop: -5/9 times 9 is -5, so 5 comes back, and values
    // between steps round to the nearest.
    const double s = kDefaultSpeed + d * (d <= 0 ? below : above);
    return std::clamp(static_cast<int>(std::lround(s)), kMinPointerSpeed, kMaxPointerSpeed);
}

int IniPointerSettings::Get(PointerKey key) {
    // A hand-edited value out of range is no setting anybody chose.
    const std::optional<int> stored = ReadSettingsNumber(IniKey(key));
    // A stored speed of 25 clamps to 20, differs from what was stored, and reads as the default
    // 10; a missing key also gives the default.
    return stored && PointerValueInRange(key, *stored) == *stored ? *stored : PointerDefault(key);
}

bool IniPointerSettings::Set(PointerKey key, int value) {
    // A failed write comes back as false.
    return WriteSettingsNumber(IniKey(key), PointerValueInRange(key, value));
}
