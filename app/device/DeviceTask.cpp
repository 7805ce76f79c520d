/*
 * Checks a queued PageTask against fixed ranges and the model's button count. It returns a message
 * naming the task code and the offending value, or an empty string when the task passes. The
 * profile check applies to every code. Only the button, lighting and restore-buttons tasks have
 * further checks; any other code passes.
 */
#include "app/device/DeviceTask.h"

namespace {
std::string Prefix(const PageTask& task) {
    return "task " + std::to_string(task.code) + ": ";
}
}  // namespace

std::string WhyTaskRefused(const PageTask& task, const TaskLimits& limits) {
    // -1 means the worker's current profile and is exempt; profile 6 gives "task 5: profile 6 is
    // not 1-5".
    if (task.profile != -1 && (task.profile < 1 || task.profile > kProfileCount)) {
        return Prefix(task) + "profile " + std::to_string(task.profile) + " is not 1-" +
               std::to_string(kProfileCount);
    }
    switch (task.code) {
        case kTaskSendButton:
        case kTaskResetButton:
            // With limits.buttons 12, indices 0-11 pass, and 12 or the unset -1 is refused.
            if (task.button < 0 || task.button >= limits.buttons) {
                return Prefix(task) + "button " + std::to_string(task.button) +
                       " is not one of the model's buttons 0-" + std::to_string(limits.buttons - 1);
            }
            return {};
        case kTaskSendLighting:
            // -1 (the current mode) passes, and so does 0-6; 7 is refused.
            if (task.lightingMode < -1 || task.lightingMode >= kLightingModeCount) {
                return Prefix(task) + "lighting mode " + std::to_string(task.lightingMode) +
                       " is not 0-" + std::to_string(kLightingModeCount - 1);
            }
            // kSendAll is 0x17, so 0x08 is refused; the unset -1 is refused too, so a lighting
            // task must carry a mask.
            if (task.sendMask < 0 || (task.sendMask & ~kSendAll) != 0) {
                return Prefix(task) + "send mask " + std::to_string(task.sendMask) +
                       " has bits the lighting does not know";
            }
            return {};
        case kTaskRestoreButtons:
            // The unset -1 passes; any other value must fit in 1-255.
            if (task.resetMask != -1 && (task.resetMask < 1 || task.resetMask > 0xFF)) {
                return Prefix(task) + "reset mask " + std::to_string(task.resetMask) +
                       " is not 1-255";
            }
            return {};
        default:
            return {};
    }
}
