#pragma once

#include <string>

// Task codes of the device task queue.
enum DeviceTask {
    kTaskInitialSync = 1,
    kTaskArrival = 2,
    kTaskRemoval = 3,
    kTaskDeviceTypeChanged = 4,
    kTaskProfileSwitch = 5,
    kTaskSendButton = 6,
    kTaskResetButton = 7,
    kTaskSendLighting = 8,
    kTaskSendDpi = 9,
    kTaskSendReportRate = 10,
    kTaskSendSensor = 11,
    kTaskSendDebounce = 12,
    kTaskSendWakeup = 13,
    kTaskRestoreButtons = 15,
    kTaskFactoryReset = 16,
};

// Send mask bits of the lighting page.
enum LightingSendMask {
    kSendMode = 0x01,
    kSendBrightness = 0x02,
    kSendSpeed = 0x04,
    kSendColour = 0x10,
    kSendAll = kSendMode | kSendBrightness | kSendSpeed | kSendColour,
};

inline constexpr int kLightingModeCount = 7;  // modes 0-6
inline constexpr int kProfileCount = 5;       // ids 1-5
// Button indices the 0x52 0x52 report can address when no model description bounds them.
inline constexpr int kMaxDeviceButtons = 16;

// One device task with the values it was queued with: the worker uses these, not whatever the
// pages hold when it runs, so tasks queued back to back each send their own. Fields a task does
// not use are -1.
struct PageTask {
    int code = 0;
    int button = -1;        // tasks 6, 7: the button to send or restore
    int sendMask = -1;      // task 8: LightingSendMask bits
    int lightingMode = -1;  // task 8: the profile's active lighting mode; -1: the current one
    int resetMask = -1;     // task 15: 1, the buttons; -1: 1
    int profile = -1;       // task 5: the profile that becomes current; sends: the profile the
                            // values were stored in; -1: the worker's current profile
};

inline PageTask MakeTask(int code) {
    PageTask task;
    task.code = code;
    return task;
}

// What bounds a task's values: the buttons of the model's description.
struct TaskLimits {
    int buttons = kMaxDeviceButtons;  // valid indices are 0 to buttons - 1
};

// Why the task cannot be sent as it is (values out of range, a needed value missing); empty when
// it can.
std::string WhyTaskRefused(const PageTask& task, const TaskLimits& limits);
