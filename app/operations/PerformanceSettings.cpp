/*
 * Validates and stores a profile's DPI and performance settings as configuration integers, and
 * answers each change with the device task that sends it. Every public setter takes the store's
 * recursive lock, checks the profile and then its own range, and only then writes; WriteOne and
 * ApplyLevel finish with the task list and the stored value in result.value. Bit-packed values
 * (sensor_flag, wakeup_mode) are rebuilt from ReadPerformanceValues, so changing one option keeps
 * the others as read.
 */
#include "app/operations/PerformanceSettings.h"

#include <algorithm>

#include "app/operations/ConfigValues.h"
#include "app/store/DeviceDataDB.h"

namespace {

// The index is the stored report-rate code: 0 is 125 Hz and 3 is 1000 Hz.
constexpr std::array<int, kReportRateCodes> kReportRates = {125, 250, 500, 1000};
constexpr std::array<int, kDpiLevels> kDefaultDpi = {1000, 1600, 3200, 5000, 12000};
// Defaults for ResetDpi and ResetReportRate: the index is 0-based, so 1 is level 2, and rate code
// 3 is 1000 Hz.
constexpr int kDefaultDpiCount = 4;
constexpr int kDefaultDpiIndex = 1;
constexpr int kDefaultReportRate = 3;

// The bit of each sensor and wake-up option, in the order of the option numbers (option 1 is index
// 0).
constexpr int kSensorBits[] = {4, 8, 16};
constexpr int kWakeupBits[] = {4, 1};

// Text of an inclusive range for refusal messages: Range(1, 5) gives "1-5".
std::wstring Range(int low, int high) {
    return std::to_wstring(low) + L"-" + std::to_wstring(high);
}

// Shared tail of the single-value setters: a failed write returns StoreFailed with no task;
// otherwise the task code goes through IfActive and the written value comes back in result.value.
PageResult WriteOne(DeviceDataDB& db, int profile, std::wstring_view key, int value, int task) {
    if (!WriteConfigInt(db, profile, key, value)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done(IfActive(db, profile, {MakeTask(task)}), value);
}

// Levels 1 to dpi_count can be edited, as the page enables only those buttons.
std::optional<PageResult> CheckLevel(DeviceDataDB& db, int profile, int level) {
    const int count = DpiLevelsInUse(db, profile);
    // The bound comes from DpiLevelsInUse, so with dpi_count 3, level 4 is refused as "DPI level
    // must be 1-3 (3 levels in use)".
    if (level < 1 || level > count) {
        return PageResult::Refused(L"DPI level must be " + Range(1, count) + L" (" +
                                   std::to_wstring(count) + L" levels in use)");
    }
    return std::nullopt;
}

// The value as given: a typed one comes rounded, a stored one stays as the mouse holds it.
PageResult ApplyLevel(DeviceDataDB& db, int profile, int level, int stored) {
    // Callers already hold this lock; it is recursive, so taking it again here does not block.
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    // The level is 1-based, while the keys and dpi_index are 0-based: level 2 writes
    // DpiValueKey(1) and dpi_index 1.
    if (!WriteConfigInt(db, profile, DpiValueKey(level - 1), stored) ||
        !WriteConfigInt(db, profile, L"dpi_index", level - 1)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done(IfActive(db, profile, {MakeTask(PageTaskCode::kSendDpi)}), stored);
}

int SensorValue(const std::array<bool, 3>& options) {
    int value = 0;
    // Sums the bits of the options that are on: {true, false, true} gives 4 + 16 = 20.
    for (size_t i = 0; i < options.size(); ++i) {
        value += options[i] ? kSensorBits[i] : 0;
    }
    return value;
}

}  // namespace

int ClampDpiValue(int value) {
    // Clamp first, then round down: 1234 gives 1200, 30 gives 100 and 20000 gives 12000; both
    // bounds are multiples of 50, so rounding keeps the result in range.
    const int clamped = std::clamp(value, kMinDpi, kMaxDpi);
    return clamped - clamped % kDpiStep;
}

int ReportRateCode(int hertz) {
    // Only an exact match counts: 1000 gives 3, while 999 gives -1.
    for (size_t i = 0; i < kReportRates.size(); ++i) {
        if (kReportRates[i] == hertz) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ReportRateHertz(int code) {
    // The bounds check comes first, so a negative or too large code reads as 0 Hz instead of
    // indexing past the array.
    return code >= 0 && code < static_cast<int>(kReportRates.size()) ? kReportRates[code] : 0;
}

PerformanceValues ReadPerformanceValues(DeviceDataDB& db, int profile) {
    // Held across all reads, so no writer that takes the same lock can change a value in between.
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    PerformanceValues v;
    for (int level = 0; level < kDpiLevels; ++level) {
        v.dpiValues[level] = ReadConfigInt(db, profile, DpiValueKey(level));
        v.dpiColours[level] = ReadConfigInt(db, profile, DpiColourKey(level));
    }
    v.dpiCount = ReadConfigInt(db, profile, L"dpi_count");
    v.dpiIndex = ReadConfigInt(db, profile, L"dpi_index");
    v.dpiFlag = ReadConfigInt(db, profile, L"dpi_flag");
    v.reportRate = ReadConfigInt(db, profile, L"report_rate");
    v.liftOff = ReadConfigInt(db, profile, L"liftoff_height");
    v.sensorFlag = ReadConfigInt(db, profile, L"sensor_flag");
    for (size_t i = 0; i < v.sensorOptions.size(); ++i) {
        // Each option is true when its bit is set in the stored flag.
        v.sensorOptions[i] = (v.sensorFlag & kSensorBits[i]) != 0;
    }
    // The page shows the third option on whatever is stored.
    v.sensorOptions[2] = true;
    v.scrollOption = ReadConfigInt(db, profile, L"scroll_flag");
    // Only the stored value 2 means on; 1, 0 or a missing value read as off.
    v.eSports = ReadConfigInt(db, profile, L"e-sports_flag") == 2;
    v.debounce = ReadConfigInt(db, profile, L"button_respondtime");
    v.wakeupMode = ReadConfigInt(db, profile, L"wakeup_mode");
    for (size_t i = 0; i < v.wakeupOptions.size(); ++i) {
        v.wakeupOptions[i] = (v.wakeupMode & kWakeupBits[i]) != 0;
    }
    // Only 1 counts as locked.
    v.leftButtonLocked = ReadConfigInt(db, profile, L"leftbtn_lock") == 1;
    return v;
}

int DpiLevelsInUse(DeviceDataDB& db, int profile) {
    // A missing dpi_count reads as kDpiLevels (5), and a stored value outside 1-5 is pulled into
    // that range: 0 gives 1 and 9 gives 5.
    return std::clamp(ReadConfigInt(db, profile, L"dpi_count", kDpiLevels), 1, kDpiLevels);
}

PageResult SetDpiLevelValue(DeviceDataDB& db, int profile, int level, int value) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    // The profile is checked before the level, because the level bound is read from that profile's
    // dpi_count.
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (auto refused = CheckLevel(db, profile, level)) {
        return *refused;
    }
    // The typed value is clamped and rounded before it is stored, so result.value can differ from
    // the input.
    return ApplyLevel(db, profile, level, ClampDpiValue(value));
}

PageResult SetActiveDpiLevel(DeviceDataDB& db, int profile, int level) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (auto refused = CheckLevel(db, profile, level)) {
        return *refused;
    }
    // The stored value is reused unclamped, so a value off the steps of 50 stays as it is.
    return ApplyLevel(db, profile, level, ReadConfigInt(db, profile, DpiValueKey(level - 1)));
}

PageResult SetDpiLevelCount(DeviceDataDB& db, int profile, int count) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (count < 1 || count > kDpiLevels) {
        return PageResult::Refused(L"DPI level count must be " + Range(1, kDpiLevels));
    }
    const int index = ReadConfigInt(db, profile, L"dpi_index");
    // Keeps the active index within the new count: index 4 (level 5) with count 3 becomes 2. It is
    // written before dpi_count, and only when it changes.
    const int kept = std::min(index, count - 1);
    if (kept != index && !WriteConfigInt(db, profile, L"dpi_index", kept)) {
        return PageResult::StoreFailed();
    }
    return WriteOne(db, profile, L"dpi_count", count, PageTaskCode::kSendDpi);
}

PageResult ResetDpi(DeviceDataDB& db, int profile) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    // Each write runs before `&& stored`, so an earlier failure does not skip the remaining
    // writes; any failure still ends in StoreFailed.
    bool stored = WriteConfigInt(db, profile, L"dpi_count", kDefaultDpiCount);
    for (int level = 0; level < kDpiLevels; ++level) {
        stored = WriteConfigInt(db, profile, DpiValueKey(level), kDefaultDpi[level]) && stored;
    }
    stored = WriteConfigInt(db, profile, L"dpi_index", kDefaultDpiIndex) && stored;
    if (!stored) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done(IfActive(db, profile, {MakeTask(PageTaskCode::kSendDpi)}));
}

PageResult SetReportRate(DeviceDataDB& db, int profile, int hertz) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    const int code = ReportRateCode(hertz);
    // Any rate other than the four listed, such as 300, is refused.
    if (code < 0) {
        return PageResult::Refused(L"polling rate must be 125, 250, 500 or 1000 Hz");
    }
    return WriteOne(db, profile, L"report_rate", code, PageTaskCode::kSendReportRate);
}

PageResult ResetReportRate(DeviceDataDB& db, int profile) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    return WriteOne(db, profile, L"report_rate", kDefaultReportRate, PageTaskCode::kSendReportRate);
}

PageResult SetLiftOff(DeviceDataDB& db, int profile, int millimetres) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (millimetres != 1 && millimetres != 2) {
        return PageResult::Refused(L"lift-off distance must be 1 or 2 (mm)");
    }
    return WriteOne(db, profile, L"liftoff_height", millimetres, PageTaskCode::kSendSensor);
}

PageResult SetSensorOption(DeviceDataDB& db, int profile, int option, bool on) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (option < 1 || option > 3) {
        return PageResult::Refused(L"sensor option must be 1-3");
    }
    // Turning option 3 off is refused; turning it on is accepted even though it already reads as
    // on.
    if (option == 3 && !on) {
        return PageResult::Refused(L"sensor option 3 is always on");
    }
    // ReadPerformanceValues reports option 3 as on, so the written flag always includes bit 16,
    // and bits other than 4, 8 and 16 are not carried over: option 1 on with option 2 off stores
    // 20.
    std::array<bool, 3> options = ReadPerformanceValues(db, profile).sensorOptions;
    options[option - 1] = on;
    return WriteOne(db, profile, L"sensor_flag", SensorValue(options), PageTaskCode::kSendSensor);
}

PageResult SetScrollOption(DeviceDataDB& db, int profile, int option) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (option != 1 && option != 2) {
        return PageResult::Refused(L"scroll option must be 1 or 2");
    }
    return WriteOne(db, profile, L"scroll_flag", option, PageTaskCode::kSendSensor);
}

PageResult SetESports(DeviceDataDB& db, int profile, bool on) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    // Stored as 2 for on and 1 for off; ReadPerformanceValues reads only 2 as on.
    return WriteOne(db, profile, L"e-sports_flag", on ? 2 : 1, PageTaskCode::kSendSensor);
}

PageResult SetDebounce(DeviceDataDB& db, int profile, int value) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    // Range(0, kMaxDebounce) gives the message "debounce must be 0-20".
    if (value < 0 || value > kMaxDebounce) {
        return PageResult::Refused(L"debounce must be " + Range(0, kMaxDebounce));
    }
    return WriteOne(db, profile, L"button_respondtime", value, PageTaskCode::kSendDebounce);
}

PageResult SetWakeupOption(DeviceDataDB& db, int profile, int option, bool on) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (option != 1 && option != 2) {
        return PageResult::Refused(L"wake-up option must be 1 or 2");
    }
    std::array<bool, 2> options = ReadPerformanceValues(db, profile).wakeupOptions;
    options[option - 1] = on;
    // Option 1 is bit 4 and option 2 is bit 1, so both on stores 5.
    const int value = (options[0] ? kWakeupBits[0] : 0) + (options[1] ? kWakeupBits[1] : 0);
    return WriteOne(db, profile, L"wakeup_mode", value, PageTaskCode::kSendWakeup);
}

PageResult SetLeftButtonLock(DeviceDataDB& db, int profile, bool locked) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    if (!WriteConfigInt(db, profile, L"leftbtn_lock", locked ? 1 : 0)) {
        return PageResult::StoreFailed();
    }
    // No task is queued; result.value carries the stored 1 or 0.
    return PageResult::Done({}, locked ? 1 : 0);
}
