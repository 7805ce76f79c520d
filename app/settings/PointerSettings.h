#pragma once

#include <memory>
#include <optional>

// The desktop's pointer settings that the performance page shows: they belong to the desktop,
// not to a profile of the mouse. Values are in the page's own units.
enum class PointerKey {
    kSpeed,              // 1-20
    kEnhancedPrecision,  // 1 on, 0 off
    kWheelLines,         // 1-20, or kWheelOneScreen
    kDoubleClickTime,    // milliseconds
};

inline constexpr int kMinPointerSpeed = 1, kMaxPointerSpeed = 20;
inline constexpr int kMinWheelLines = 1, kMaxWheelLines = 20;
// The wheel scrolls one screen at a time.
inline constexpr int kWheelOneScreen = -1;
inline constexpr int kDoubleClickSteps = 11;

// What a key holds before anybody set it.
int PointerDefault(PointerKey key);
// A value the key can hold: clamped into its range (one screen stays one screen).
int PointerValueInRange(PointerKey key, int value);

// The double-click slider's steps, 0 (slowest) to 10: 900 ms down to 200 ms by 70.
int DoubleClickStepTime(int step);
// The step of a time on the table; any other time is step 0.
int DoubleClickStep(int milliseconds);

// The desktop's speed, -1 to 1 with 0 its default, and the page's 1-20 with 10 its default:
// 1-10 spread over -1 to 0, 10-20 over 0 to 1, so that every page value comes back as it went.
double PointerSpeedToDesktop(int speed);
int PointerSpeedFromDesktop(double speed);

class PointerSettings {
public:
    virtual ~PointerSettings() = default;
    // The value in range (a damaged store gives the default).
    virtual int Get(PointerKey key) = 0;
    // False when it could not be kept.
    virtual bool Set(PointerKey key, int value) = 0;
};

// The pointer settings kept in settings.ini, where the desktop offers no place for them.
class IniPointerSettings : public PointerSettings {
public:
    int Get(PointerKey key) override;
    bool Set(PointerKey key, int value) override;
};
